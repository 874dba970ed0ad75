// A Qt-free Prompter for tests, fuzzers and benchmarks: records what would have
// been shown and answers questions from a queue (No when it runs dry).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/prompter.h"

namespace tavik::testing {

class RecordingPrompter : public Prompter {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> errors;
  std::vector<std::string> questions;
  std::deque<bool> answers;
};

}  // namespace tavik::testing
