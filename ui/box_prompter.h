// The Prompter that windows hand to the Qt-free core: errors in the error box,
// questions in the question box.
#pragma once

#include <string>

#include "base/prompter.h"

namespace tavik {

class Prompts;

class BoxPrompter : public Prompter {
 public:
  explicit BoxPrompter(Prompts& prompts) : prompts_(prompts) {}
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;

 private:
  Prompts& prompts_;
};

}  // namespace tavik
