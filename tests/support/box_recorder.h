// Records every message box and beep while it lives, and answers questions.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "ui/dialogs.h"

namespace tavik::testing {

struct ShownBox {
  BoxKind kind;
  QString text;
};

// Outside a BoxRecorder a message box fails the test at once (and answers No)
// instead of waiting for a click that never comes.
void FailOnUnexpectedBoxes();

class BoxRecorder {
 public:
  BoxRecorder();
  ~BoxRecorder();  // back to FailOnUnexpectedBoxes
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  // Answers for the next questions, in order; when none is queued, the answer is No.
  void AnswerNext(int code) { answers_.push_back(code); }

  [[nodiscard]] const std::vector<ShownBox>& boxes() const { return boxes_; }
  [[nodiscard]] int beeps() const { return beeps_; }
  // Texts of the boxes of one kind, in order.
  [[nodiscard]] std::vector<QString> Texts(BoxKind kind) const;

 private:
  std::vector<ShownBox> boxes_;
  std::deque<int> answers_;
  int beeps_ = 0;
};

}  // namespace tavik::testing
