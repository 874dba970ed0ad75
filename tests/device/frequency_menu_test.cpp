// The main window's frequency menu, status panel and mode check marks.
#include <gtest/gtest.h>

#include <QAction>

#include "app/main_window.h"
#include "device/frequency_state.h"

namespace tavik {
namespace {

struct Shown {
  QList<bool> frequencies;
  QList<bool> modes;
  QString panel;
};

Shown Menu(const TForm1& form) {
  Shown shown;
  for (const QAction* item : {form.N30kHz1, form.N33kHz1, form.N36kHz1, form.N37kHz1, form.N38kHz1,
                              form.N40kHz1, form.N56kHz1}) {
    shown.frequencies << item->isChecked();
  }
  for (const QAction* item :
       {form.Detectfrequency1, form.DectectIRcode1, form.RepeaterTSOP1, form.RepeaterIRDA1}) {
    shown.modes << item->isChecked();
  }
  shown.panel = form.StatusPanel(0);
  return shown;
}

class FrequencyMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    FreqCode = 16;
    ModeFlags = 0x0E;
  }
  TForm1 form;
};

TEST_F(FrequencyMenu, KnownCodeChecksItsItemAndNamesThePanel) {
  form.SetFrequencyMenu(0x01, 0x0C);
  form.SetFrequencyMenu(0x10, 0x40);
  const Shown shown = Menu(form);
  EXPECT_EQ(shown.frequencies, QList<bool>({false, false, false, false, true, false, false}));
  EXPECT_EQ(shown.modes, QList<bool>({true, false, false, false}));
  EXPECT_EQ(shown.panel, " 38kHz ");
  EXPECT_EQ(FreqCode, 0x10);
  EXPECT_EQ(ModeFlags, 0x0E);  // the menu never writes the flags the program sends
}

TEST_F(FrequencyMenu, UnknownCodeChecksNothingAndKeepsTheCode) {
  form.SetFrequencyMenu(0x40, 0xC0);
  form.SetFrequencyMenu(0x80, 0x0E);
  const Shown shown = Menu(form);
  EXPECT_EQ(shown.frequencies, QList<bool>(7, false));
  EXPECT_EQ(shown.modes, QList<bool>({false, true, true, false}));
  EXPECT_EQ(shown.panel, "  ");
  EXPECT_EQ(FreqCode, 0x80);
}

TEST_F(FrequencyMenu, ClearAndSetMarksDirectly) {
  form.SetFrequencyMenu(0x08, 0x00);
  form.ClearFrequencyChecks();
  form.SetModeChecks(true, false, true, false);
  const Shown shown = Menu(form);
  EXPECT_EQ(shown.frequencies, QList<bool>(7, false));
  EXPECT_EQ(shown.modes, QList<bool>({true, false, true, false}));
  EXPECT_EQ(shown.panel, " 37kHz ");  // clearing the marks leaves the panel alone
}

}  // namespace
}  // namespace tavik
