// The user as a test plays them: prompts that fail the test on any box or file
// dialog nobody expected, and recorders that, while they live, record the boxes
// and beeps, answer questions, and pick files.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "support/answering_prompts.h"
#include "support/isolated_settings.h"

namespace tavik::testing {

struct ShownBox {
  BoxKind kind;
  QString text;
};

// Outside a BoxRecorder a message box fails the test at once (and answers No)
// instead of waiting for a click that never comes; outside a
// FileDialogRecorder a file dialog fails it (and is cancelled).
class FakePrompts : public AnsweringPrompts {
 public:
  // Dialogs start the first time in `program_dir`, by default the test
  // program's folder.
  explicit FakePrompts(QString program_dir = QString::fromStdString(TestPaths().dir));

  void FailOnBoxes();
  void FailOnFileDialogs();
};

class BoxRecorder {
 public:
  explicit BoxRecorder(FakePrompts& prompts);
  ~BoxRecorder();  // back to failing on a box
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  // Answers for the next questions, in order; when none is queued, the answer is No.
  void AnswerNext(int code) { answers_.push_back(code); }

  [[nodiscard]] const std::vector<ShownBox>& boxes() const { return boxes_; }
  [[nodiscard]] int beeps() const { return beeps_; }
  // Texts of the boxes of one kind, in order.
  [[nodiscard]] std::vector<QString> Texts(BoxKind kind) const;

 private:
  FakePrompts& prompts_;
  std::vector<ShownBox> boxes_;
  std::deque<int> answers_;
  int beeps_ = 0;
};

}  // namespace tavik::testing
