// What a screen reader learns of the windows, asked through Qt's accessibility
// interface as the desktop's bridge asks it.
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/device_session.h"
#include "app/main_window.h"
#include "app/program.h"
#include "support/box_recorder.h"
#include "support/named_control.h"
#include "support/test_program.h"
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
  testing::TestProgram program;
  MainWindow& main_window = program.Main();
  DecodeLineWindow& decode_line = program.DecodeLine();
  GraphWindows graphs(program.prompts, &decode_line);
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
  testing::TestProgram program;
  MainWindow& main_window = program.Main();
  main_window.SetFrequencyMenu(0x10, 0);  // 38 kHz checked
  std::vector<QMenu*> menus;
  for (QAction* title : main_window.menuBar()->actions()) menus.push_back(title->menu());
  QMenu* carrier_menu = main_window.Item(QStringLiteral("Set frequency"))->menu();
  menus.push_back(carrier_menu);
  menus.push_back(&main_window.LogMenu());
  ASSERT_EQ(menus.size(), 6u);
  for (QMenu* menu : menus) {
    SCOPED_TRACE(menu->title().toStdString());
    const std::vector<ItemAsRead> read = ReadMenu(menu);
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(read, ItemsShown(menu));
  }
  // The carrier menu: seven checkable items, one checked.
  const std::vector<ItemAsRead> carriers = ReadMenu(carrier_menu);
  EXPECT_EQ(std::count_if(carriers.begin(), carriers.end(),
                          [](const ItemAsRead& item) { return item.checkable; }),
            7);
  EXPECT_EQ(std::count_if(carriers.begin(), carriers.end(),
                          [](const ItemAsRead& item) { return item.checked; }),
            1);
}

TEST(Accessibility, AnItemFocusedInAMenuIsAnnouncedByName) {
  testing::TestProgram program;
  MainWindow& main_window = program.Main();
  // A menu reports the item it highlights as a focus event on itself that names
  // the item's place; the reader asks the menu's interface for that child.
  QMenu* device_menu = main_window.menuBar()->actions()[1]->menu();
  for (QMenu* menu : {device_menu, &main_window.LogMenu()}) {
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
  testing::TestProgram program;
  MainWindow& form = program.Main();
  DeviceSession& session = program.Session();
  QLabel* panels[3] = {};
  for (QLabel* label : form.findChildren<QLabel*>()) {
    if (label->accessibleName() == "Carrier frequency") panels[0] = label;
    if (label->accessibleName() == "Last command sent") panels[1] = label;
    if (label->accessibleName() == "Serial port") panels[2] = label;
  }
  ASSERT_TRUE(panels[0] != nullptr && panels[1] != nullptr && panels[2] != nullptr);
  QAccessibleInterface* port = Reader(panels[2]);
  EXPECT_EQ(port->text(QAccessible::Description), "closed");
  // Each panel as its owner sets it: the frequency menu, the session's frame
  // and port.
  form.SetFrequencyMenu(0x10, 0);
  emit session.CommandShown(QStringLiteral("Sending data..."));
  emit session.PortShown(QStringLiteral("/dev/ttyUSB0 115200 baud"));
  const QString shown[] = {" 38kHz ", "Sending data...", "/dev/ttyUSB0 115200 baud"};
  for (int panel = 0; panel < 3; ++panel) {
    QAccessibleInterface* iface = Reader(panels[panel]);
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
    EXPECT_NE(iface->text(QAccessible::Name), shown[panel]);
    EXPECT_EQ(iface->text(QAccessible::Description), shown[panel]);
  }
  emit session.CommandShown(QString());
  EXPECT_EQ(Reader(panels[1])->text(QAccessible::Description), "");
}

TEST(Accessibility, TheDecodeLineSummaryHandsOnItsStatistics) {
  testing::FakePrompts prompts;
  testing::BoxRecorder boxes(prompts);
  DecodeLineWindow window(prompts);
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
