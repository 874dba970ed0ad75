// Prompts that never show anything: each box, beep and file dialog goes to a
// function the caller sets. Without one, a box is answered with OK (No for a
// question) and a file dialog is cancelled.
#pragma once

#include <functional>
#include <utility>

#include "ui/prompts.h"

namespace tavik::testing {

class AnsweringPrompts : public Prompts {
 public:
  using BoxAnswer = std::function<int(BoxKind kind, const QString& text)>;
  using FileAnswer = std::function<FileDialogChoice(const FileDialogRequest& request)>;

  explicit AnsweringPrompts(QString program_dir = {}) : Prompts(std::move(program_dir)) {}

  void AnswerBoxes(BoxAnswer answer) { box_answer_ = std::move(answer); }
  void AnswerFileDialogs(FileAnswer answer) { file_answer_ = std::move(answer); }
  void HearBeeps(std::function<void()> heard) { beep_heard_ = std::move(heard); }

  void Beep() override {
    if (beep_heard_) beep_heard_();
  }

 protected:
  int ShowBox(BoxKind kind, const QString& text) override {
    if (box_answer_) return box_answer_(kind, text);
    return kind == BoxKind::kQuestion ? IDNO : IDOK;
  }
  FileDialogChoice AskForFile(QWidget*, const FileDialogRequest& request) override {
    return file_answer_ ? file_answer_(request) : FileDialogChoice{};
  }

 private:
  BoxAnswer box_answer_;
  FileAnswer file_answer_;
  std::function<void()> beep_heard_;
};

}  // namespace tavik::testing
