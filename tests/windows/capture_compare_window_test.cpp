// The compare window driven offscreen: two NEC codes one bit apart show that
// bit marked in the text, in the formats a screen reader and the eye get, in
// the durations table and in real pixels; the keyboard reaches every control.
#include "windows/capture_compare_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <memory>
#include <set>

#include "decode/capture_trains.h"
#include "support/config_home.h"
#include "support/named_control.h"
#include "windows/marked_rows_model.h"
#include "windows/press_check_window.h"

namespace tavik {
namespace {

using testing::Named;

ComparedCapture Capture(const char* name, const testing::Microseconds& train) {
  return {name, testing::Decoded(train), 38000};
}

// nec32 sends its scancode's low byte third, least significant bit first:
// 0x...35 and 0x...34 differ in bit 16 of the frame, the space of duration 35.
constexpr std::size_t kDifferingBit = 16;
constexpr std::size_t kDifferingDuration = 2 + 2 * kDifferingBit + 1;

std::vector<ComparedCapture> OneBitApart() {
  return {Capture("KEY_A", testing::Frame("nec32:0x00ff1235")),
          Capture("KEY_B", testing::Frame("nec32:0x00ff1234"))};
}

// The columns of `line` drawn in the marking colour.
std::set<int> MarkedColumns(const QTextBlock& block) {
  std::set<int> columns;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.charFormat().background().color() != kMarkedBackground) continue;
    for (int k = 0; k < fragment.length(); ++k) {
      columns.insert(fragment.position() - block.position() + k);
    }
  }
  return columns;
}

TEST(CaptureCompareWindow, TheOneDifferingBitIsMarkedInTextFormatAndTable) {
  const testing::ConfigHome home;
  CaptureCompareWindow window(OneBitApart());
  EXPECT_EQ(Named<QLabel>(window, "Summary").text(),
            "2 captures; frame 1: bit 16 differs; 1 duration differs");
  const QPlainTextEdit& bits = Named<QPlainTextEdit>(window, "Bits and bytes");
  EXPECT_EQ(bits.accessibleDescription(), "Differing bits: frame 1: bit 16");

  // Heading, the two captures, the marker row.
  const QTextDocument& document = *bits.document();
  const QString first = document.findBlockByNumber(1).text();
  const QString second = document.findBlockByNumber(2).text();
  const QString marker = document.findBlockByNumber(3).text();
  EXPECT_TRUE(first.startsWith("KEY_A  ")) << first.toStdString();
  EXPECT_TRUE(second.startsWith("KEY_B  ")) << second.toStdString();
  EXPECT_TRUE(marker.startsWith("differs")) << marker.toStdString();
  // The code names at the ends of the rows differ too; the bits and bytes come before them.
  const int codes_at = first.lastIndexOf("  nec");
  ASSERT_EQ(second.lastIndexOf("  nec"), codes_at);
  std::vector<int> differing_columns;
  for (int k = static_cast<int>(QString("differs  ").size()); k < codes_at; ++k) {
    if (first[k] != second[k]) differing_columns.push_back(k);
  }
  // The bit and its byte's first hex digit: A vs 2 (AC and 2C).
  ASSERT_EQ(differing_columns.size(), 2u) << first.toStdString() << '\n' << second.toStdString();
  const int bit_column = differing_columns[0];
  EXPECT_EQ(marker[bit_column], '^');
  EXPECT_EQ(marker.count('^'), 3);  // under the bit and under its byte's two digits

  // Exactly the bit and its byte are coloured, on each capture's row and the marker row.
  const int byte_column = differing_columns[1];
  const std::set<int> expected = {bit_column, byte_column, byte_column + 1};
  for (const int line : {1, 2, 3}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(MarkedColumns(document.findBlockByNumber(line)), expected);
  }
  EXPECT_TRUE(MarkedColumns(document.findBlockByNumber(0)).empty());

  // The durations: one row a duration of the frame, only the bit's space marked.
  const auto& model =
      *static_cast<const MarkedRowsModel*>(Named<QTableView>(window, "Durations").model());
  ASSERT_EQ(model.rowCount(), 67);
  ASSERT_EQ(model.columnCount(), 5);
  for (int row = 0; row < model.rowCount(); ++row) {
    SCOPED_TRACE(row);
    const bool differs = row == static_cast<int>(kDifferingDuration);
    EXPECT_EQ(model.IsMarked(row), differs);
    EXPECT_EQ(model.index(row, 4).data().toString(), differs ? "differs" : "");
    EXPECT_EQ(model.index(row, 4).data(Qt::BackgroundRole).isValid(), differs);
  }
  EXPECT_EQ(model.index(kDifferingDuration, 2).data().toString(), "/1.69");
  EXPECT_EQ(model.index(kDifferingDuration, 3).data().toString(), "/0.56");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "KEY_A");
}

// The marking colour reaches the screen where captures differ and nowhere when
// they are the same.
TEST(CaptureCompareWindow, TheMarkingColourIsDrawnOnlyWhereCapturesDiffer) {
  const testing::ConfigHome home;
  const auto marked_pixels = [](std::vector<ComparedCapture> captures) {
    CaptureCompareWindow window(std::move(captures));
    window.show();
    const QImage picture =
        Named<QPlainTextEdit>(window, "Bits and bytes").viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x)
        count += picture.pixelColor(x, y) == kMarkedBackground;
    }
    return count;
  };
  EXPECT_GT(marked_pixels(OneBitApart()), 20);
  EXPECT_EQ(marked_pixels({Capture("KEY_A", testing::Frame("nec32:0x00ff1235")),
                           Capture("KEY_B", testing::Frame("nec32:0x00ff1235"))}),
            0);
}

TEST(CaptureCompareWindow, CopyAsTextHoldsTheSummaryTheMarkerRowAndTheDurations) {
  const testing::ConfigHome home;
  CaptureCompareWindow window(OneBitApart());
  QApplication::clipboard()->clear();
  Named<QPushButton>(window, "Copy as text").click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("2 captures; frame 1: bit 16 differs; 1 duration differs\n"));
  EXPECT_TRUE(text.contains(Named<QPlainTextEdit>(window, "Bits and bytes").toPlainText()));
  EXPECT_TRUE(text.contains("frame\tduration\tKEY_A\tKEY_B\tdiffers\n"));
  EXPECT_TRUE(text.contains("1\t35\t/1.69\t/0.56\t^\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("1\t34\t\\0.56\t\\0.56\t\n"));
}

// Three captures of frames of different lengths and a name with a control
// character: every row stays aligned and the missing places differ.
TEST(CaptureCompareWindow, CapturesOfDifferentLengthsStayAligned) {
  const testing::ConfigHome home;
  CaptureCompareWindow window({Capture("a\nb", testing::Frame("nec:0x48")),
                               Capture("sony", testing::Frame("sony12:0x10015")),
                               Capture("Kühl", testing::Frame("nec:0x48"))});
  const QTextDocument& document = *Named<QPlainTextEdit>(window, "Bits and bytes").document();
  ASSERT_GE(document.blockCount(), 5);
  const QString nec = document.findBlockByNumber(1).text();
  const QString sony = document.findBlockByNumber(2).text();
  const QString again = document.findBlockByNumber(3).text();
  EXPECT_TRUE(nec.startsWith("a\\nb   ")) << nec.toStdString();
  EXPECT_TRUE(again.startsWith(QString::fromUtf8("Kühl   ")));
  // The bits start in one column on every row.
  const int bits_at = static_cast<int>(QString("differs  ").size());
  EXPECT_EQ(nec.mid(bits_at, 8), "00000000");
  EXPECT_EQ(again.mid(bits_at, 35), nec.mid(bits_at, 35));
  EXPECT_EQ(sony.mid(bits_at + 9 + 9 + 5, 3), "---");  // Sony's 12 bits end before NEC's 32
  EXPECT_TRUE(Named<QLabel>(window, "Summary").text().startsWith("3 captures; frame 1: bits "));
}

// Both report windows: every control that takes the focus is named, Tab walks
// them in reading order and comes round again, Escape closes the window.
TEST(ReportWindows, TheKeyboardReachesEveryControlAndEscapeCloses) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<ReportWindow>()> make;
    std::vector<QString> order;  // from the first control round to it again
  };
  const Case cases[] = {
      {"compare",
       [] { return std::make_unique<CaptureCompareWindow>(OneBitApart()); },
       {"Bits and bytes", "Durations", "Copy as text", "Close", "Bits and bytes"}},
      {"press check",
       [] {
         return std::make_unique<PressCheckWindow>(std::vector<ComparedCapture>{
             Capture("a", testing::Frame("nec:0x48")), Capture("b", testing::Frame("nec:0x49"))});
       },
       {"Presses", "Outliers", "Duration spread", "Copy as text", "Close", "Presses"}},
  };
  const testing::ConfigHome home;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<ReportWindow> window = c.make();
    window->show();
    QApplication::setActiveWindow(window.get());
    for (QWidget* control : window->findChildren<QWidget*>()) {
      if (control->focusPolicy() & Qt::TabFocus) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
      }
    }
    Named<QWidget>(*window, c.order.front()).setFocus();
    for (std::size_t k = 1; k < c.order.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget()->accessibleName(), c.order[k]);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
}

}  // namespace
}  // namespace tavik
