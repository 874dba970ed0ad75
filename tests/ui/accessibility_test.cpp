// What a screen reader learns of the windows, asked through Qt's accessibility
// interface as the desktop's bridge asks it.
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "support/box_recorder.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"

namespace tavik {
namespace {

QAccessibleInterface* Reader(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(iface, nullptr);
  return iface;
}

TEST(Accessibility, EveryTopLevelWindowIsAnnouncedAsAWindowByItsCaption) {
  TForm1 main_window;
  TForm3 decode_line;
  TForm4* graph = NewGraph("", QStringLiteral("\\9.00/4.50\\0.56"), &decode_line);
  for (QWidget* window : std::initializer_list<QWidget*>{&main_window, &decode_line, graph}) {
    QAccessibleInterface* iface = Reader(window);
    EXPECT_EQ(iface->role(), QAccessible::Window) << window->windowTitle().toStdString();
    EXPECT_EQ(iface->text(QAccessible::Name), window->windowTitle());
  }
  // Their controls are still found inside them.
  EXPECT_GT(Reader(&decode_line)->childCount(), 10);
  FreeGraphs();
}

TEST(Accessibility, NamedStatusPanelsHandOnWhatTheyShowAndKeepItCurrent) {
  TForm1 form;
  QAccessibleInterface* port = Reader(form.sb1Panel2);
  EXPECT_EQ(port->text(QAccessible::Name), "Serial port");
  EXPECT_EQ(port->text(QAccessible::Description), "closed");
  const QLabel* panels[] = {form.sb1Panel0, form.sb1Panel1, form.sb1Panel2};
  const QString shown[] = {" 38kHz ", "Sending data...", "/dev/ttyUSB0 115200 baud"};
  for (int panel = 0; panel < 3; ++panel) {
    form.SetStatusPanel(panel, shown[panel]);
    QAccessibleInterface* iface = Reader(const_cast<QLabel*>(panels[panel]));
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
    EXPECT_NE(iface->text(QAccessible::Name), shown[panel]);
    EXPECT_EQ(iface->text(QAccessible::Description), shown[panel]);
  }
  form.SetStatusPanel(1, QString());
  EXPECT_EQ(Reader(form.sb1Panel1)->text(QAccessible::Description), "");
}

TEST(Accessibility, TheDecodeLineSummaryHandsOnItsStatistics) {
  testing::BoxRecorder boxes;
  TForm3 window;
  QAccessibleInterface* summary = Reader(window.datax);
  TIRTime record;
  record.Start0 = 9.0;
  record.Protocol = 1;
  window.ShowSummary(record);
  EXPECT_EQ(summary->text(QAccessible::Name), "Summary");
  EXPECT_TRUE(summary->text(QAccessible::Description).startsWith("Start 0 : 9.00\n"));
  EXPECT_EQ(summary->text(QAccessible::Description), window.datax->text());
  // A "Calc" whose timer data does not convert empties the summary, for the reader too.
  window.data->setPlainText(QStringLiteral("zz"));
  window.BitBtn1->click();
  EXPECT_EQ(window.datax->text(), "");
  EXPECT_EQ(summary->text(QAccessible::Description), "");
}

}  // namespace
}  // namespace tavik
