// What a screen reader learns of the windows, asked through Qt's accessibility
// interface as the desktop's bridge asks it.
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "support/box_recorder.h"
#include "support/named_control.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"
#include "windows/graph_windows.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tavik {
namespace {

QAccessibleInterface* Reader(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  EXPECT_NE(iface, nullptr);
  return iface;
}

TEST(Accessibility, EveryTopLevelWindowIsAnnouncedAsAWindowByItsCaption) {
  TForm1 main_window;
  DecodeLineWindow decode_line;
  GraphWindows graphs(&decode_line);
  GraphWindow* graph = &graphs.Open("", QStringLiteral("\\9.00/4.50\\0.56"));
  for (QWidget* window : std::initializer_list<QWidget*>{&main_window, &decode_line, graph}) {
    QAccessibleInterface* iface = Reader(window);
    EXPECT_EQ(iface->role(), QAccessible::Window) << window->windowTitle().toStdString();
    EXPECT_EQ(iface->text(QAccessible::Name), window->windowTitle());
  }
  // Their controls are still found inside them.
  EXPECT_GT(Reader(&decode_line)->childCount(), 10);
}

// A menu's items as a reader finds them: the caption it reads (without the
// mnemonic's ampersand), whether it can be checked, and whether it is.
struct ItemAsRead {
  QString name;
  bool checkable = false;
  bool checked = false;
  bool operator==(const ItemAsRead&) const = default;
};

std::vector<ItemAsRead> ReadMenu(QMenu* menu) {
  std::vector<ItemAsRead> items;
  QAccessibleInterface* iface = Reader(menu);
  EXPECT_EQ(iface->role(), QAccessible::PopupMenu) << menu->title().toStdString();
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* item = iface->child(i);
    if (item == nullptr || item->role() == QAccessible::Separator) continue;
    items.push_back({item->text(QAccessible::Name), bool(item->state().checkable),
                     bool(item->state().checked)});
  }
  return items;
}

std::vector<ItemAsRead> ItemsShown(QMenu* menu) {
  std::vector<ItemAsRead> items;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    items.push_back(
        {QString(action->text()).remove(QChar('&')), action->isCheckable(), action->isChecked()});
  }
  return items;
}

void PrintTo(const ItemAsRead& item, std::ostream* out) {
  *out << '{' << item.name.toStdString() << (item.checkable ? " checkable" : "")
       << (item.checked ? " checked" : "") << '}';
}

TEST(Accessibility, MenusAreReadAsMenusWithTheirItemsNamedAndChecked) {
  // The Decode Line window installs the answer for the program's own windows,
  // which must leave menus to Qt.
  DecodeLineWindow decode_line;
  TForm1 main_window;
  main_window.N38kHz1->setChecked(true);
  for (QMenu* menu :
       {main_window.Program1, main_window.Device1, main_window.ir1, main_window.Setfrequencie1,
        main_window.Temperature1, main_window.PopupMenu1}) {
    SCOPED_TRACE(menu->title().toStdString());
    const std::vector<ItemAsRead> read = ReadMenu(menu);
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(read, ItemsShown(menu));
  }
  // The carrier menu: seven checkable items, one checked.
  const std::vector<ItemAsRead> carriers = ReadMenu(main_window.Setfrequencie1);
  EXPECT_EQ(std::count_if(carriers.begin(), carriers.end(),
                          [](const ItemAsRead& item) { return item.checkable; }),
            7);
  EXPECT_EQ(std::count_if(carriers.begin(), carriers.end(),
                          [](const ItemAsRead& item) { return item.checked; }),
            1);
}

TEST(Accessibility, AnItemFocusedInAMenuIsAnnouncedByName) {
  DecodeLineWindow decode_line;
  TForm1 main_window;
  // A menu reports the item it highlights as a focus event on itself that names
  // the item's place; the reader asks the menu's interface for that child.
  for (QMenu* menu : {main_window.Device1, main_window.PopupMenu1}) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      SCOPED_TRACE(action->text().toStdString());
      QAccessibleEvent focus(menu, QAccessible::Focus);
      focus.setChild(int(menu->actions().indexOf(action)));
      QAccessibleInterface* item = focus.accessibleInterface();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->role(), QAccessible::MenuItem);
      EXPECT_EQ(item->text(QAccessible::Name), QString(action->text()).remove(QChar('&')));
    }
  }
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
  DecodeLineWindow window;
  QLabel& shown = testing::Named<QLabel>(window, "Summary");
  QAccessibleInterface* summary = Reader(&shown);
  auto& timer_data = testing::Named<QPlainTextEdit>(window, "Timer data");
  QAbstractButton& calc = testing::Named<QAbstractButton>(window, "Calc");
  // A 9.00 ms mark and a 4.49 ms space at the usual timer period.
  timer_data.setPlainText(QStringLiteral("01 85 00 C2 00 18"));
  calc.click();
  EXPECT_EQ(summary->text(QAccessible::Name), "Summary");
  EXPECT_TRUE(summary->text(QAccessible::Description).startsWith("Start 0 : 9.00\n"));
  EXPECT_EQ(summary->text(QAccessible::Description), shown.text());
  // A "Calc" whose timer data does not convert empties the summary, for the reader too.
  timer_data.setPlainText(QStringLiteral("zz"));
  calc.click();
  EXPECT_EQ(shown.text(), "");
  EXPECT_EQ(summary->text(QAccessible::Description), "");
}

}  // namespace
}  // namespace tavik
