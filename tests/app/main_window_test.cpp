// The main window offscreen: menus, log, status bar, "About" and "Exit".
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include "support/box_recorder.h"

namespace tavik {
namespace {

using testing::BoxRecorder;

QStringList LogLines(const TForm1& form) {
  return form.m->toPlainText().split('\n');
}

// Captions of a menu's items, with "-" for a separator and the shortcut after a "|".
QStringList Items(const QMenu* menu) {
  QStringList items;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      items << "-";
    } else {
      QString item = action->text();
      if (!action->shortcut().isEmpty()) item += "|" + action->shortcut().toString();
      items << item;
    }
  }
  return items;
}

TEST(MainWindow, MenusHoldEveryItemInOrder) {
  TForm1 form;
  QStringList menus;
  for (const QAction* action : form.menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, QStringList({"Program", "Device", "IR", "Temperature"}));
  EXPECT_EQ(Items(form.Program1), QStringList({"About", "Exit"}));
  EXPECT_EQ(Items(form.Device1), QStringList({"Open COM port", "Close COM port", "-", "Echo|Ctrl+E",
                                              "Info|Ctrl+I", "Reset"}));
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
