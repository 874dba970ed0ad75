// BoxRecorder.
#include "support/box_recorder.h"

#include <gtest/gtest.h>

namespace tavik::testing {

BoxRecorder::BoxRecorder() {
  SetMessageBoxHook([this](BoxKind kind, const QString& text) {
    boxes_.push_back({kind, text});
    if (kind != BoxKind::kQuestion) return IDOK;
    if (answers_.empty()) return IDNO;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
  SetBeepHook([this] { ++beeps_; });
}

BoxRecorder::~BoxRecorder() {
  FailOnUnexpectedBoxes();
}

void FailOnUnexpectedBoxes() {
  SetMessageBoxHook([](BoxKind, const QString& text) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return IDNO;
  });
  SetBeepHook([] {});
}

std::vector<QString> BoxRecorder::Texts(BoxKind kind) const {
  std::vector<QString> texts;
  for (const ShownBox& box : boxes_) {
    if (box.kind == kind) texts.push_back(box.text);
  }
  return texts;
}

}  // namespace tavik::testing
