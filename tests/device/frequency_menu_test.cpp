// The main window's frequency menu, status panel and mode check marks.
#include <gtest/gtest.h>

#include <QAction>

#include "app/device_session.h"
#include "app/main_window.h"
#include "app/program.h"
#include "support/test_program.h"

namespace tavik {
namespace {

struct Shown {
  QList<bool> frequencies;
  QList<bool> modes;
  QString panel;
};

Shown Menu(const MainWindow& form) {
  Shown shown;
  for (const char* caption : {"30kHz", "33kHz", "36kHz", "37kHz", "38kHz", "40kHz", "56kHz"})
    shown.frequencies << form.Item(QString::fromLatin1(caption))->isChecked();
  for (const char* caption :
       {"Detect frequency", "Dectect IR code", "Repeater TSOP", "Repeater IRDA"})
    shown.modes << form.Item(QString::fromLatin1(caption))->isChecked();
  shown.panel = form.StatusPanel(MainWindow::kCarrierPanel);
  return shown;
}

class FrequencyMenu : public ::testing::Test {
 protected:
  void SetUp() override { program.Session().SetModeFlags(0x0E); }
  testing::TestProgram program;
  MainWindow& form = program.Main();
};

TEST_F(FrequencyMenu, KnownCodeChecksItsItemAndNamesThePanel) {
  form.SetFrequencyMenu(0x01, 0x0C);
  form.SetFrequencyMenu(0x10, 0x40);
  const Shown shown = Menu(form);
  EXPECT_EQ(shown.frequencies, QList<bool>({false, false, false, false, true, false, false}));
  EXPECT_EQ(shown.modes, QList<bool>({true, false, false, false}));
  EXPECT_EQ(shown.panel, " 38kHz ");
  EXPECT_EQ(program.Session().CarrierCode(), 0x10);
  EXPECT_EQ(program.Session().ModeFlags(),
            0x0E);  // the menu never writes the flags the program sends
}

TEST_F(FrequencyMenu, UnknownCodeChecksNothingAndKeepsTheCode) {
  form.SetFrequencyMenu(0x40, 0xC0);
  form.SetFrequencyMenu(0x80, 0x0E);
  const Shown shown = Menu(form);
  EXPECT_EQ(shown.frequencies, QList<bool>(7, false));
  EXPECT_EQ(shown.modes, QList<bool>({false, true, true, false}));
  EXPECT_EQ(shown.panel, "  ");
  EXPECT_EQ(program.Session().CarrierCode(), 0x80);
}

}  // namespace
}  // namespace tavik
