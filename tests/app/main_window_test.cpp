// The main window offscreen: menus, log, status bar, "About" and "Exit".
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/program.h"
#include "support/box_recorder.h"
#include "support/named_control.h"
#include "support/test_program.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

using testing::BoxRecorder;

QStringList LogLines(const MainWindow& form) {
  return form.Log().toPlainText().split('\n');
}

// A caption as shown, without the "&" that marks its underlined letter.
QString Shown(const QAction* action) {
  return QString(action->text()).remove('&');
}

// The menu bar's menu of that title, or a submenu by its item's caption.
QMenu* MenuOf(const MainWindow& form, const QString& caption) {
  for (QAction* action : form.menuBar()->actions())
    if (Shown(action) == caption) return action->menu();
  QAction* item = form.Item(caption);
  return item != nullptr ? item->menu() : nullptr;
}

// Captions of a menu's items, with "-" for a separator and the shortcut after a "|".
QStringList Items(const QMenu* menu) {
  QStringList items;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      items << "-";
    } else {
      QString item = Shown(action);
      if (!action->shortcut().isEmpty()) item += "|" + action->shortcut().toString();
      items << item;
    }
  }
  return items;
}

TEST(MainWindow, MenusHoldEveryItemInOrder) {
  testing::TestProgram program;
  MainWindow& form = program.Main();
  QStringList menus;
  for (const QAction* action : form.menuBar()->actions()) menus << Shown(action);
  EXPECT_EQ(menus, QStringList({"Program", "Device", "IR", "Temperature"}));
  EXPECT_EQ(Items(MenuOf(form, "Program")), QStringList({"About", "Exit|Ctrl+Q"}));
  EXPECT_EQ(Items(MenuOf(form, "Device")),
            QStringList({"Open COM port", "Close COM port", "-", "Echo|Ctrl+E", "Info|Ctrl+I",
                         "Reset", "-", "Port settings...", "-", "Receiver", "Transmitter"}));
  EXPECT_EQ(Items(MenuOf(form, "IR")),
            QStringList({"Set frequency", "Detect frequency", "Dectect IR code", "Repeater TSOP",
                         "Repeater IRDA", "Get status|Ctrl+S", "-", "Send IR code",
                         "Send Eprom IR code", "Send Flash IR code", "-", "Decode Line|Ctrl+D",
                         "Open Graph|Ctrl+G", "Captures...|Ctrl+L"}));
  EXPECT_EQ(Items(MenuOf(form, "Set frequency")),
            QStringList({"30kHz", "33kHz", "36kHz", "37kHz", "38kHz", "40kHz", "56kHz"}));
  EXPECT_EQ(Items(MenuOf(form, "Temperature")),
            QStringList({"Get temperature|Ctrl+T", "Get ROM data", "Set Configuration"}));
  EXPECT_EQ(Items(&form.LogMenu()),
            QStringList({"Add to Timer Data|Ctrl+H", "-", "Copy|Ctrl+C", "Select All|Ctrl+A",
                         "Clear log", "Save log as..."}));
  // The log's shortcuts work while the log has the keyboard focus.
  for (const char* caption : {"Add to Timer Data", "Copy", "Select All"}) {
    QAction* item = form.Item(QString::fromLatin1(caption));
    ASSERT_NE(item, nullptr) << caption;
    EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut) << caption;
    EXPECT_TRUE(form.Log().actions().contains(item)) << caption;
  }

  for (QAction* item : MenuOf(form, "Set frequency")->actions()) EXPECT_FALSE(item->isChecked());
  for (const char* caption :
       {"Detect frequency", "Dectect IR code", "Repeater TSOP", "Repeater IRDA"}) {
    const QAction* item = form.Item(QString::fromLatin1(caption));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
  }
}

// Every title and item has an underlined letter of its own within its menu.
void ExpectMnemonics(const QList<QAction*>& actions, const QString& where) {
  QSet<QKeySequence> seen;
  for (const QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    EXPECT_FALSE(mnemonic.isEmpty()) << Shown(action).toStdString();
    EXPECT_FALSE(seen.contains(mnemonic))
        << Shown(action).toStdString() << " repeats a letter in " << where.toStdString();
    seen.insert(mnemonic);
    if (action->menu()) ExpectMnemonics(action->menu()->actions(), Shown(action));
  }
}

class ShownMainWindow : public ::testing::Test {
 protected:
  ShownMainWindow() {
    form_.show();
    form_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form_));
  }
  testing::TestProgram program_;
  MainWindow& form_ = program_.Main();
};

TEST_F(ShownMainWindow, EveryMenuOpensFromTheKeyboard) {
  ExpectMnemonics(form_.menuBar()->actions(), "the menu bar");
  ExpectMnemonics(form_.LogMenu().actions(), "the log's menu");

  // Alt with a title's letter opens that menu.
  const struct {
    Qt::Key letter;
    QMenu* menu;
  } titles[] = {{Qt::Key_P, MenuOf(form_, "Program")},
                {Qt::Key_D, MenuOf(form_, "Device")},
                {Qt::Key_I, MenuOf(form_, "IR")},
                {Qt::Key_T, MenuOf(form_, "Temperature")}};
  for (const auto& title : titles) {
    QTest::keyClick(&form_, title.letter, Qt::AltModifier);
    EXPECT_TRUE(title.menu->isVisible()) << Shown(title.menu->menuAction()).toStdString();
    title.menu->hide();
  }

  // F10 opens the first menu; the arrow keys go on to the next.
  QTest::keyClick(&form_, Qt::Key_F10);
  EXPECT_EQ(form_.menuBar()->activeAction(), MenuOf(form_, "Program")->menuAction());
  EXPECT_TRUE(MenuOf(form_, "Program")->isVisible());
  QTest::keyClick(MenuOf(form_, "Program"), Qt::Key_Right);
  EXPECT_TRUE(MenuOf(form_, "Device")->isVisible());
  MenuOf(form_, "Device")->hide();
}

TEST_F(ShownMainWindow, CtrlQEndsTheProgramAsExitDoesAndExitShowsIt) {
  QAction* exit = form_.Item(QStringLiteral("Exit"));
  EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  int exits = 0;
  QObject::connect(exit, &QAction::triggered, [&exits] { ++exits; });
  // Also from another of the program's windows.
  DecodeLineWindow& decode_line = program_.DecodeLine();
  decode_line.show();
  decode_line.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&decode_line));
  QTimer::singleShot(0, &decode_line, [&decode_line] {
    QTest::keyClick(&testing::Named<QPlainTextEdit>(decode_line, "Timer data"), Qt::Key_Q,
                    Qt::ControlModifier);
  });
  // A key that ends nothing fails the test instead of hanging it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
  guard.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(form_.isVisible());
}

// The status bar's panel of that accessible name.
QLabel* Panel(const MainWindow& form, const char* name) {
  for (QLabel* label : form.findChildren<QLabel*>())
    if (label->accessibleName() == QLatin1String(name)) return label;
  return nullptr;
}

TEST(MainWindow, WindowLayout) {
  testing::TestProgram program;
  MainWindow& form = program.Main();
  EXPECT_EQ(form.windowTitle(), "Tavik");
  EXPECT_EQ(form.width(), 467);
  EXPECT_EQ(form.Log().lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form.Log().accessibleName(), "Log");
  EXPECT_FALSE(form.Log().isReadOnly());
  EXPECT_TRUE(form.Log().font().bold());
  EXPECT_EQ(form.Log().font().pixelSize(), 16);
  QLabel* carrier = Panel(form, "Carrier frequency");
  QLabel* command = Panel(form, "Last command sent");
  QLabel* port = Panel(form, "Serial port");
  ASSERT_TRUE(carrier != nullptr && command != nullptr && port != nullptr);
  EXPECT_EQ(carrier->width(), 150);
  EXPECT_TRUE(form.Log().toPlainText().isEmpty());
  EXPECT_TRUE(form.StatusPanel(0).isEmpty());

  EXPECT_EQ(form.StatusPanel(2), "closed");

  form.show();
  // The port panel comes after the frequency and the command panels.
  EXPECT_LT(carrier->x(), command->x());
  EXPECT_LT(command->x(), port->x());
  EXPECT_EQ(port->text(), form.StatusPanel(MainWindow::kPortPanel));
  form.resize(100, 50);
  EXPECT_GE(form.width(), form.minimumWidth());
  EXPECT_GE(form.height(), form.minimumHeight());
  EXPECT_EQ(form.minimumWidth(), 467);
}

TEST(MainWindow, AddLogInsertsAtTheTopWithoutTrailingBlanks) {
  testing::TestProgram program;
  MainWindow& form = program.Main();
  form.AddLog(QStringLiteral("A"));
  form.AddLog(QStringLiteral("B  \t\r\n"));
  form.AddLog(QStringLiteral("   "));
  form.AddLog(QStringLiteral("  C"));
  EXPECT_EQ(LogLines(form), QStringList({"  C", "", "B", "A", ""}));
}

TEST(MainWindow, LogIsNeverLimited) {
  testing::TestProgram program;
  MainWindow& form = program.Main();
  for (int i = 0; i < 500; ++i) form.AddLog(QString::number(i));
  EXPECT_EQ(form.Log().document()->blockCount(), 501);
  EXPECT_EQ(LogLines(form).first(), "499");
}

TEST(MainWindow, AboutNamesTheProgram) {
  testing::TestProgram program;
  testing::BoxRecorder boxes(program.prompts);
  program.Main().Item(QStringLiteral("About"))->trigger();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kInformation);
  EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Tavik\r\r"));
}

TEST(MainWindow, StartsAndExitsCleanly) {
  auto program = std::make_unique<testing::TestProgram>();
  MainWindow& form = program->Main();
  form.show();
  QApplication::processEvents();
  QTimer::singleShot(0, &form, [&form] { form.Item(QStringLiteral("Exit"))->trigger(); });
  // Exit ends the event loop.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form.isVisible());
  program.reset();
}

}  // namespace
}  // namespace tavik
