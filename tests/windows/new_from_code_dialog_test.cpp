// The "New from code..." dialog driven through its real widgets, offscreen,
// each reached by its accessible name: a code, typed as its scancode or its
// fields, becomes the durations text of its train, the other box showing the
// same code; a code that is none keeps the dialog open with the reason, and
// the keyboard reaches every box.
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
#include "support/named_control.h"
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
  QComboBox& Protocol() const { return testing::Named<QComboBox>(*dialog, "Protocol"); }
  QLineEdit& Scancode() const { return testing::Named<QLineEdit>(*dialog, "Scancode"); }
  QLineEdit& Fields() const { return testing::Named<QLineEdit>(*dialog, "Fields"); }
  QSpinBox& Repeats() const { return testing::Named<QSpinBox>(*dialog, "Repeats"); }
  QLabel& Problem() const { return testing::Named<QLabel>(*dialog, "Problem"); }

  // Types `text` into `box` over what it held, as a user does.
  static void Type(QLineEdit& box, const QString& text) {
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, text);
  }
  void Choose(const QString& protocol, const QString& scancode, int repeats) {
    Protocol().setCurrentText(protocol);
    Type(Scancode(), scancode);
    Repeats().setValue(repeats);
    QTest::keyClick(&Scancode(), Qt::Key_Return);
  }
  void ChooseFields(const QString& protocol, const QString& fields) {
    Protocol().setCurrentText(protocol);
    Type(Fields(), fields);
    QTest::keyClick(&Fields(), Qt::Key_Return);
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
  EXPECT_EQ(opened.Problem().text(), "nec:0x14408: nec carries only the scancode bits 0xffff");
  EXPECT_EQ(QApplication::focusWidget(), &opened.Scancode());
  // Mended, it goes through and the reason is gone.
  opened.Choose("nec", "0x4408", 0);
  ASSERT_TRUE(opened.chosen);
  EXPECT_EQ(opened.Problem().text(), "");
}

TEST(NewFromCodeDialog, ACodeTypedAsItsFieldsBecomesItsTrain) {
  struct Case {
    const char* protocol;
    const char* fields;
    const char* scancode;  // the other box shows it meanwhile
    const char* named;
  };
  const Case cases[] = {
      {"nec", "device 68, function 8", "0x4408", "nec:0x4408"},
      {"rc5", "system 30, command 1", "0x1e01", "rc5:0x1e01"},
      {"kaseikyo", "vendor 8194, device 128, subdevice 0, function 61", "0x200280003d",
       "kaseikyo:0x200280003d"},
      {"kaseikyo_generic", "vendor 0x5aaa, device 1, subdevice 165, function 179, extension 1",
       "0x5aaa1a5b31", "kaseikyo_generic:0x5aaa1a5b31"},
  };
  for (const Case& c : cases) {
    Opened opened;
    opened.Protocol().setCurrentText(c.protocol);
    Opened::Type(opened.Fields(), c.fields);
    EXPECT_EQ(opened.Scancode().text(), c.scancode) << c.protocol;
    QTest::keyClick(&opened.Fields(), Qt::Key_Return);
    ASSERT_TRUE(opened.chosen) << c.protocol << ": " << opened.Problem().text().toStdString();
    EXPECT_EQ(Named(*opened.chosen), c.named);
  }
}

TEST(NewFromCodeDialog, EachBoxShowsTheCodeTypedInTheOtherInTheProtocolChosen) {
  Opened opened;
  opened.Protocol().setCurrentText("nec");
  Opened::Type(opened.Scancode(), "0x4408");
  EXPECT_EQ(opened.Fields().text(), "device 68, function 8");
  Opened::Type(opened.Scancode(), "0x14408");  // no nec code: no fields
  EXPECT_EQ(opened.Fields().text(), "");
  // The fields typed stay and are packed again in the protocol chosen next.
  Opened::Type(opened.Fields(), "device 18, function 52");
  EXPECT_EQ(opened.Scancode().text(), "0x1234");
  opened.Protocol().setCurrentText("jvc");
  EXPECT_EQ(opened.Fields().text(), "device 18, function 52");
  EXPECT_EQ(opened.Scancode().text(), "0x1234");
  opened.Protocol().setCurrentText("sharp");  // its device holds 5 bits
  EXPECT_EQ(opened.Scancode().text(), "0x1234");
  opened.Protocol().setCurrentText("rc5");  // its fields are others
  EXPECT_EQ(opened.Scancode().text(), "");
  EXPECT_EQ(opened.Fields().placeholderText(), "system 4, command 8");
}

TEST(NewFromCodeDialog, FieldsThatAreNoCodeKeepTheDialogOpenWithTheReason) {
  Opened opened;
  opened.ChooseFields("nec", "device 300, function 8");
  EXPECT_FALSE(opened.chosen);
  EXPECT_TRUE(opened.dialog->isVisible());
  EXPECT_EQ(opened.Problem().text(), "device 300: nec's device holds 8 bits, 255 at most");
  EXPECT_EQ(QApplication::focusWidget(), &opened.Fields());
  EXPECT_EQ(opened.Fields().text(), "device 300, function 8");  // kept to be mended
  opened.ChooseFields("nec", "device 30, function 8");
  ASSERT_TRUE(opened.chosen);
  EXPECT_EQ(Named(*opened.chosen), "nec:0x1e08");
}

TEST(NewFromCodeDialog, CancelGivesNothing) {
  Opened opened;
  Opened::Type(opened.Scancode(), "0x4408");
  QTest::keyClick(opened.dialog, Qt::Key_Escape);
  EXPECT_FALSE(opened.chosen);
  EXPECT_FALSE(opened.dialog->isVisible());
}

TEST(NewFromCodeDialog, EveryProtocolTheEncoderKnowsIsOfferedAndEveryFieldIsNamed) {
  Opened opened;
  QStringList offered;
  for (int k = 0; k < opened.Protocol().count(); ++k) offered << opened.Protocol().itemText(k);
  EXPECT_EQ(offered.size(), static_cast<int>(kIrProtocolCount));
  for (const char* name :
       {"nec", "rc5", "sony20", "xmp", "mcir2-mse", "lg28", "kaseikyo_generic"}) {
    EXPECT_TRUE(offered.contains(name)) << name;
  }
  // Every box and the problem line carry their names (Named throws on a
  // name missing or twice); no other control is left without one.
  for (const QWidget* control : opened.dialog->findChildren<QWidget*>()) {
    if (qobject_cast<const QSpinBox*>(control->parentWidget())) continue;  // the box's own editor
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
        qobject_cast<const QSpinBox*>(control)) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
  }
  opened.Scancode();
  opened.Fields();
  opened.Repeats();
  opened.Problem();
}

TEST(NewFromCodeDialog, AltAndTheUnderlinedLetterReachEachField) {
  Opened opened;
  EXPECT_EQ(QApplication::focusWidget(), &opened.Scancode());
  const struct {
    Qt::Key key;
    QWidget* field;
  } keys[] = {{Qt::Key_P, &opened.Protocol()},
              {Qt::Key_F, &opened.Fields()},
              {Qt::Key_R, &opened.Repeats()},
              {Qt::Key_S, &opened.Scancode()}};
  for (const auto& k : keys) {
    QTest::keyClick(opened.dialog, k.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), k.field) << static_cast<char>(k.key);
  }
}

}  // namespace
}  // namespace tavik
