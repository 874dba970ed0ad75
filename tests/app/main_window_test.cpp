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

#include "support/box_recorder.h"
#include "support/named_control.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

using testing::BoxRecorder;

QStringList LogLines(const TForm1& form) {
  return form.m->toPlainText().split('\n');
}

// A caption as shown, without the "&" that marks its underlined letter.
QString Shown(const QAction* action) {
  return QString(action->text()).remove('&');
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
  TForm1 form;
  QStringList menus;
  for (const QAction* action : form.menuBar()->actions()) menus << Shown(action);
  EXPECT_EQ(menus, QStringList({"Program", "Device", "IR", "Temperature"}));
  EXPECT_EQ(Items(form.Program1), QStringList({"About", "Exit|Ctrl+Q"}));
  EXPECT_EQ(Items(form.Device1), QStringList({"Open COM port", "Close COM port", "-", "Echo|Ctrl+E",
                                              "Info|Ctrl+I", "Reset", "-", "Port settings..."}));
  EXPECT_EQ(
      Items(form.ir1),
      QStringList({"Set frequency", "Detect frequency", "Dectect IR code", "Repeater TSOP",
                   "Repeater IRDA", "Get status|Ctrl+S", "-", "Send IR code", "Send Eprom IR code",
                   "Send Flash IR code", "-", "Decode Line|Ctrl+D", "Open Graph|Ctrl+G"}));
  EXPECT_EQ(Items(form.Setfrequencie1),
            QStringList({"30kHz", "33kHz", "36kHz", "37kHz", "38kHz", "40kHz", "56kHz"}));
  EXPECT_EQ(Items(form.Temperature1),
            QStringList({"Get temperature|Ctrl+T", "Get ROM data", "Set Configuration"}));
  EXPECT_EQ(Items(form.PopupMenu1),
            QStringList({"Add to Timer Data|Ctrl+H", "-", "Copy|Ctrl+C", "Select All|Ctrl+A",
                         "Clear log", "Save log as..."}));
  // The log's shortcuts work while the log has the keyboard focus.
  for (QAction* item : {form.AddToHiTimer1, form.Copy1, form.SelectAll1}) {
    EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut) << item->text().toStdString();
    EXPECT_TRUE(form.m->actions().contains(item)) << item->text().toStdString();
  }

  for (QAction* item : form.Setfrequencie1->actions()) EXPECT_FALSE(item->isChecked());
  for (QAction* item :
       {form.Detectfrequency1, form.DectectIRcode1, form.RepeaterTSOP1, form.RepeaterIRDA1}) {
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
  TForm1 form_;
};

TEST_F(ShownMainWindow, EveryMenuOpensFromTheKeyboard) {
  ExpectMnemonics(form_.menuBar()->actions(), "the menu bar");
  ExpectMnemonics(form_.PopupMenu1->actions(), "the log's menu");

  // Alt with a title's letter opens that menu.
  const struct {
    Qt::Key letter;
    QMenu* menu;
  } titles[] = {{Qt::Key_P, form_.Program1},
                {Qt::Key_D, form_.Device1},
                {Qt::Key_I, form_.ir1},
                {Qt::Key_T, form_.Temperature1}};
  for (const auto& title : titles) {
    QTest::keyClick(&form_, title.letter, Qt::AltModifier);
    EXPECT_TRUE(title.menu->isVisible()) << Shown(title.menu->menuAction()).toStdString();
    title.menu->hide();
  }

  // F10 opens the first menu; the arrow keys go on to the next.
  QTest::keyClick(&form_, Qt::Key_F10);
  EXPECT_EQ(form_.menuBar()->activeAction(), form_.Program1->menuAction());
  EXPECT_TRUE(form_.Program1->isVisible());
  QTest::keyClick(form_.Program1, Qt::Key_Right);
  EXPECT_TRUE(form_.Device1->isVisible());
  form_.Device1->hide();
}

TEST_F(ShownMainWindow, CtrlQEndsTheProgramAsExitDoesAndExitShowsIt) {
  EXPECT_EQ(form_.Exit1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
  int exits = 0;
  QObject::connect(form_.Exit1, &QAction::triggered, [&exits] { ++exits; });
  // Also from another of the program's windows.
  DecodeLineWindow decode_line;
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

TEST(MainWindow, WindowLayout) {
  TForm1 form;
  EXPECT_EQ(form.windowTitle(), "Tavik");
  EXPECT_EQ(form.width(), 467);
  EXPECT_EQ(form.m->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(form.m->accessibleName(), "Log");
  EXPECT_FALSE(form.m->isReadOnly());
  EXPECT_TRUE(form.m->font().bold());
  EXPECT_EQ(form.m->font().pixelSize(), 16);
  EXPECT_EQ(form.sb1Panel0->width(), 150);
  EXPECT_TRUE(form.m->toPlainText().isEmpty());
  EXPECT_TRUE(form.StatusPanel(0).isEmpty());

  EXPECT_EQ(form.StatusPanel(2), "closed");

  form.show();
  // The port panel comes after the frequency and the command panels.
  EXPECT_LT(form.sb1Panel0->x(), form.sb1Panel1->x());
  EXPECT_LT(form.sb1Panel1->x(), form.sb1Panel2->x());
  EXPECT_FALSE(form.sb1Panel2->accessibleName().isEmpty());
  form.resize(100, 50);
  EXPECT_GE(form.width(), form.minimumWidth());
  EXPECT_GE(form.height(), form.minimumHeight());
  EXPECT_EQ(form.minimumWidth(), 467);
}

TEST(MainWindow, AddLogInsertsAtTheTopWithoutTrailingBlanks) {
  TForm1 form;
  form.AddLog(QStringLiteral("A"));
  form.AddLog(QStringLiteral("B  \t\r\n"));
  form.AddLog(QStringLiteral("   "));
  form.AddLog(QStringLiteral("  C"));
  EXPECT_EQ(LogLines(form), QStringList({"  C", "", "B", "A", ""}));
}

TEST(MainWindow, LogIsNeverLimited) {
  TForm1 form;
  for (int i = 0; i < 500; ++i) form.AddLog(QString::number(i));
  EXPECT_EQ(form.m->document()->blockCount(), 501);
  EXPECT_EQ(LogLines(form).first(), "499");
}

TEST(MainWindow, AboutNamesTheProgram) {
  BoxRecorder boxes;
  TForm1 form;
  form.About1->trigger();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kInformation);
  EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Tavik\r\r"));
}

TEST(MainWindow, StartsAndExitsCleanly) {
  auto* form = new TForm1;
  form->show();
  QApplication::processEvents();
  QTimer::singleShot(0, form, [form] { form->Exit1->trigger(); });
  // Exit ends the event loop.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form->isVisible());
  delete form;
}

}  // namespace
}  // namespace tavik
