// The press-check window driven offscreen: three presses of one key, one of
// them with a mark stretched, and presses that read different codes; the
// press that stands out, its outlier and the wide spread are marked.
#include "windows/press_check_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "decode/capture_trains.h"
#include "support/config_home.h"
#include "support/named_control.h"
#include "windows/marked_rows_model.h"

namespace tavik {
namespace {

using testing::Named;

ComparedCapture Press(const char* name, const testing::Microseconds& train) {
  return {name, testing::Decoded(train), 0};
}

const MarkedRowsModel& ModelOf(const QWidget& window, const QString& table) {
  return *static_cast<const MarkedRowsModel*>(Named<QTableView>(window, table).model());
}

std::vector<int> MarkedRows(const MarkedRowsModel& model) {
  std::vector<int> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.IsMarked(row)) rows.push_back(row);
  }
  return rows;
}

// The second press's tenth duration, a bit's mark, 0.80 ms where the others are 0.56 ms.
std::vector<ComparedCapture> OneStretchedMark() {
  testing::Microseconds stretched = testing::Frame("nec:0x48");
  stretched[10] = 800;
  return {Press("first", testing::Frame("nec:0x48")), Press("second", stretched),
          Press("third", testing::Frame("nec:0x48"))};
}

TEST(PressCheckWindow, ThePressWithAStretchedMarkStandsOutWithItsDuration) {
  const testing::ConfigHome home;
  PressCheckWindow window(OneStretchedMark());
  EXPECT_EQ(Named<QLabel>(window, "Summary").text(), "3 presses; 1 stands out: second");
  EXPECT_EQ(Named<QLabel>(window, "Majority code").text(), "nec:0x48 (every press)");
  EXPECT_EQ(Named<QLabel>(window, "Majority bits").text(), "00000000 11111111 00010010 11101101");
  EXPECT_EQ(Named<QLabel>(window, "Widest spread").text().left(20), "duration 10: 0.24 ms");

  const MarkedRowsModel& presses = ModelOf(window, "Presses");
  ASSERT_EQ(presses.rowCount(), 3);
  EXPECT_EQ(MarkedRows(presses), std::vector<int>{1});
  EXPECT_EQ(presses.index(1, 0).data().toString(), "second");
  EXPECT_EQ(presses.index(1, 1).data().toString(), "nec:0x48");
  EXPECT_EQ(presses.index(1, 3).data().toString(), "stands out");
  EXPECT_EQ(presses.index(0, 3).data().toString(), "");

  const MarkedRowsModel& outliers = ModelOf(window, "Outliers");
  ASSERT_EQ(outliers.rowCount(), 1);
  EXPECT_EQ(outliers.index(0, 0).data().toString(), "second");
  EXPECT_EQ(outliers.index(0, 1).data().toString(), "10");
  EXPECT_EQ(outliers.index(0, 2).data().toString(),
            "duration 10 is 0.80 ms where most are 0.56 ms");
  EXPECT_TRUE(outliers.IsMarked(0));

  const MarkedRowsModel& spread = ModelOf(window, "Duration spread");
  ASSERT_EQ(spread.rowCount(), 67);
  EXPECT_EQ(MarkedRows(spread), std::vector<int>{10});
  EXPECT_EQ(spread.index(10, 1).data().toString(), "\\0.56");
  EXPECT_EQ(spread.index(10, 3).data().toString(), "\\0.80");
  EXPECT_EQ(spread.index(10, 4).data().toString(), "0.24");
  EXPECT_EQ(spread.index(10, 5).data().toString(), "wide");
  EXPECT_EQ(spread.index(0, 1).data().toString(), "\\9.00");
}

TEST(PressCheckWindow, PressesThatReadAnotherCodeStandOut) {
  struct Case {
    const char* what;
    std::vector<const char*> codes;
    const char* summary;
    const char* code;
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"every press the same",
       {"nec:0x48", "nec:0x48", "nec:0x48"},
       "3 presses; every press agrees",
       "nec:0x48 (every press)",
       {}},
      {"one of three another code",
       {"nec:0x48", "nec:0x49", "nec:0x48"},
       "3 presses; 1 stands out: p2",
       "nec:0x48 (most presses)",
       {1}},
      {"no code named",
       {"sony12:0x10015"},
       "1 press; every press agrees",
       "sony12:0x10015 (every press)",
       {}},
  };
  const testing::ConfigHome home;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ComparedCapture> presses;
    for (std::size_t k = 0; k < c.codes.size(); ++k) {
      presses.push_back(Press(("p" + std::to_string(k + 1)).c_str(), testing::Frame(c.codes[k])));
    }
    PressCheckWindow window(std::move(presses));
    EXPECT_EQ(Named<QLabel>(window, "Summary").text(), c.summary);
    EXPECT_EQ(Named<QLabel>(window, "Majority code").text(), c.code);
    EXPECT_EQ(MarkedRows(ModelOf(window, "Presses")), c.marked);
    EXPECT_EQ(ModelOf(window, "Outliers").rowCount() > 0, !c.marked.empty());
  }
}

TEST(PressCheckWindow, CopyAsTextHoldsTheCheckAndItsOutliers) {
  const testing::ConfigHome home;
  PressCheckWindow window(OneStretchedMark());
  QApplication::clipboard()->clear();
  Named<QPushButton>(window, "Copy as text").click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("3 presses; 1 stands out: second\nCode: nec:0x48 (every press)\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("10\t\\0.56\t\\0.64\t\\0.80\t0.24\t^\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("second\t10\tduration 10 is 0.80 ms where most are 0.56 ms\n"));
}

}  // namespace
}  // namespace tavik
