// FakePrompts and BoxRecorder.
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace tavik::testing {

FakePrompts::FakePrompts(QString program_dir) : AnsweringPrompts(std::move(program_dir)) {
  FailOnBoxes();
  FailOnFileDialogs();
}

void FakePrompts::FailOnBoxes() {
  AnswerBoxes([](BoxKind, const QString& text) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return IDNO;
  });
  HearBeeps({});
}

void FakePrompts::FailOnFileDialogs() {
  AnswerFileDialogs([](const FileDialogRequest& request) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
    return FileDialogChoice{};
  });
}

BoxRecorder::BoxRecorder(FakePrompts& prompts) : prompts_(prompts) {
  prompts_.AnswerBoxes([this](BoxKind kind, const QString& text) {
    boxes_.push_back({kind, text});
    if (kind != BoxKind::kQuestion) return IDOK;
    if (answers_.empty()) return IDNO;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
  prompts_.HearBeeps([this] { ++beeps_; });
}

BoxRecorder::~BoxRecorder() {
  prompts_.FailOnBoxes();
}

std::vector<QString> BoxRecorder::Texts(BoxKind kind) const {
  std::vector<QString> texts;
  for (const ShownBox& box : boxes_) {
    if (box.kind == kind) texts.push_back(box.text);
  }
  return texts;
}

}  // namespace tavik::testing
