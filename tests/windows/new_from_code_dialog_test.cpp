// The "New from code..." dialog driven through its real widgets, offscreen:
// a code becomes the durations text of its train, a code that is none keeps
// the dialog open with the reason, and the keyboard reaches every field.
#include "windows/new_from_code_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <optional>

#include "decode/durations.h"
#include "decode/protocol_recogniser.h"
#include "support/box_recorder.h"
#include "ui/box_prompter.h"

namespace tavik {
namespace {

struct Opened {
  QWidget parent;
  std::optional<std::string> chosen;
  NewFromCodeDialog* dialog = nullptr;

  Opened() {
    parent.show();
    dialog = OpenNewFromCodeDialog(&parent, [this](const std::string& text) { chosen = text; });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
  }
  void Choose(const QString& protocol, const QString& scancode, int repeats) {
    dialog->protocol->setCurrentText(protocol);
    dialog->scancode->setText(scancode);
    dialog->repeats->setValue(repeats);
    QTest::keyClick(dialog->scancode, Qt::Key_Return);
  }
};

// The codes a durations text names, read back as the window reads it.
std::string Named(const std::string& durations_text) {
  testing::FakePrompts prompts;
  BoxPrompter prompter(prompts);
  TIRTime record;
  ParseDurations(durations_text, record, prompter);
  return CodesSummary(RecogniseCodes(record));
}

TEST(NewFromCodeDialog, ACodeBecomesTheDurationsOfItsTrainWithItsRepeats) {
  struct Case {
    const char* protocol;
    const char* scancode;
    int repeats;
    const char* named;
  };
  const Case cases[] = {
      {"nec", "0x4408", 0, "nec:0x4408"},
      {"rc6_mce", "0x800f0410", 2, "rc6_mce:0x800f0410 x3"},
      {"mcir2-kbd", "66050", 1, "mcir2-kbd:0x10202 x2"},
      {"kaseikyo", " 0x200280003d ", 0, "kaseikyo:0x200280003d"},
  };
  for (const Case& c : cases) {
    Opened opened;
    opened.Choose(c.protocol, c.scancode, c.repeats);
    ASSERT_TRUE(opened.chosen) << c.protocol;
    EXPECT_EQ(opened.chosen->front(), '\\') << c.protocol;  // a mark first, as the window writes
    EXPECT_EQ(Named(*opened.chosen), c.named);
    EXPECT_FALSE(opened.dialog->isVisible());
  }
}

TEST(NewFromCodeDialog, ACodeThatIsNoneKeepsTheDialogOpenWithTheReason) {
  Opened opened;
  opened.Choose("nec", "0x14408", 0);
  EXPECT_FALSE(opened.chosen);
  EXPECT_TRUE(opened.dialog->isVisible());
  EXPECT_EQ(opened.dialog->problem->text(),
            "nec:0x14408: nec carries only the scancode bits 0xffff");
  EXPECT_EQ(QApplication::focusWidget(), opened.dialog->scancode);
  // Mended, it goes through and the reason is gone.
  opened.Choose("nec", "0x4408", 0);
  ASSERT_TRUE(opened.chosen);
  EXPECT_EQ(opened.dialog->problem->text(), "");
}

TEST(NewFromCodeDialog, CancelGivesNothing) {
  Opened opened;
  opened.dialog->scancode->setText("0x4408");
  QTest::keyClick(opened.dialog, Qt::Key_Escape);
  EXPECT_FALSE(opened.chosen);
  EXPECT_FALSE(opened.dialog->isVisible());
}

TEST(NewFromCodeDialog, EveryProtocolTheEncoderKnowsIsOfferedAndEveryFieldIsNamed) {
  Opened opened;
  QStringList offered;
  for (int k = 0; k < opened.dialog->protocol->count(); ++k) {
    offered << opened.dialog->protocol->itemText(k);
  }
  EXPECT_EQ(offered.size(), static_cast<int>(kIrProtocolCount));
  for (const char* name : {"nec", "rc5", "sony20", "xmp", "mcir2-mse", "lg28"}) {
    EXPECT_TRUE(offered.contains(name)) << name;
  }
  EXPECT_EQ(opened.dialog->protocol->accessibleName(), "Protocol");
  EXPECT_EQ(opened.dialog->scancode->accessibleName(), "Scancode");
  EXPECT_EQ(opened.dialog->repeats->accessibleName(), "Repeats");
  EXPECT_EQ(opened.dialog->problem->accessibleName(), "Problem");
}

TEST(NewFromCodeDialog, AltAndTheUnderlinedLetterReachEachField) {
  Opened opened;
  EXPECT_EQ(QApplication::focusWidget(), opened.dialog->scancode);
  const struct {
    Qt::Key key;
    QWidget* field;
  } keys[] = {{Qt::Key_P, opened.dialog->protocol},
              {Qt::Key_R, opened.dialog->repeats},
              {Qt::Key_S, opened.dialog->scancode}};
  for (const auto& k : keys) {
    QTest::keyClick(opened.dialog, k.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), k.field) << static_cast<char>(k.key);
  }
}

}  // namespace
}  // namespace tavik
