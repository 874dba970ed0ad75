// Message boxes through the seam, and the standard error report.
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "base/errors.h"
#include "support/box_recorder.h"

namespace tavik {
namespace {

using testing::BoxRecorder;

TEST(Dialogs, BoxesReachTheSeamWithTheirTextUnchanged) {
  BoxRecorder boxes;
  boxes.AnswerNext(IDYES);
  EXPECT_EQ(InfoBox("a\rb"), IDOK);
  EXPECT_EQ(ErrorBox("e"), IDOK);
  EXPECT_EQ(QuestionBox("Are you sure?"), IDYES);
  EXPECT_EQ(QuestionBox("Are you sure?"), IDNO);
  ASSERT_EQ(boxes.boxes().size(), 4u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kInformation);
  EXPECT_EQ(boxes.boxes()[0].text, "a\rb");
  EXPECT_EQ(boxes.boxes()[1].kind, BoxKind::kError);
  EXPECT_EQ(boxes.boxes()[2].kind, BoxKind::kQuestion);
}

TEST(Dialogs, UncaughtCommandErrorsGoToTheStandardReport) {
  BoxRecorder boxes;
  bool after_error = false;
  RunGuarded([&] {
    throw CommandError("'4,5' is not a valid floating point value");
    after_error = true;
  });
  RunGuarded([] { throw std::runtime_error("Unable to write to /x.ird"); });
  EXPECT_FALSE(after_error);
  EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
            std::vector<QString>(
                {"'4,5' is not a valid floating point value", "Unable to write to /x.ird"}));
}

TEST(Dialogs, BeepGoesThroughItsHook) {
  BoxRecorder boxes;
  Beep();
  Beep();
  EXPECT_EQ(boxes.beeps(), 2);
}

}  // namespace
}  // namespace tavik
