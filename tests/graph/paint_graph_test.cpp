// The drawing of a pulse train, probed pixel by pixel in a QImage.
#include "graph/paint_graph.h"

#include <gtest/gtest.h>

#include "decode/train_builder.h"
#include "graph/graph_font.h"
#include "graph/graph_geometry.h"
#include "graph/paint_probe.h"

namespace tavik {
namespace {

using testing::At;
using testing::CountColour;
using testing::kPictureSize;
using testing::Painted;
using testing::RecordOf;

// Durations of 2 ms, 14 pixels each at zoom 7: duration i starts at x 50 + 14 i.
constexpr double kTwoMs = 2.0;
constexpr int kStep = 14;
int Left(int i) {
  return 50 + kStep * i;
}
int Middle(int i) {
  return Left(i) + kStep / 2;
}

// 72 durations of 2 ms with kinds set as a decoder would for two frames of
// `protocol`: a start, 16 bits in the examined positions, a stop, twice.
TIRTime TwoFrames(std::uint8_t protocol) {
  TIRTime record = RecordOf(std::vector<double>(72, kTwoMs));
  record.Protocol = protocol;
  const int offset = protocol == 3 ? 1 : 0;  // protocol 3 examines the spaces
  for (const int frame : {0, 36}) {
    record.Times[frame + offset].Kind = kKindStart;
    for (int i = frame + 2 + offset; i <= frame + 32 + offset; i += 2) {
      record.Times[i].Kind = kKindBit;
    }
    record.Times[frame + 34 + offset].Kind = kKindStop;
  }
  record.Logic = "00000000 11111111 - ";
  record.LogicHex = "0x00 0xFF ";
  return record;
}

bool IsDark(const QColor& c) {
  return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

TEST(PaintGraph, EmptyRecordIsAPlainWhitePicture) {
  const QImage image = Painted(RecordOf({}), 7.0, 0);
  EXPECT_EQ(CountColour(image, image.rect(), clWhite), image.width() * image.height());
}

TEST(PaintGraph, LeadInRunsFromTwentyToFiftyAndTheFirstMarkDropsThere) {
  const TIRTime record = RecordOf({9.0, 4.5, 0.56});
  const QImage image = Painted(record, 7.0, 0);
  for (int x = 21; x <= 48; ++x) EXPECT_EQ(At(image, x, 20), clRed) << x;
  EXPECT_EQ(At(image, 17, 20), clWhite);
  EXPECT_EQ(At(image, 50, 70), clRed);  // the drop
  EXPECT_EQ(At(image, 45, 70), clWhite);
  EXPECT_EQ(At(image, 80, 120), clRed);  // the mark's low level
  EXPECT_EQ(At(image, 80, 20), clWhite);
  // 9 ms are 63 pixels: the rise at 113, then the space at the rest level.
  EXPECT_EQ(At(image, 113, 70), clRed);
  EXPECT_EQ(At(image, 130, 20), clRed);
  EXPECT_EQ(At(image, 130, 120), clWhite);
}

TEST(PaintGraph, ScrollPositionShiftsTheWaveLeft) {
  const TIRTime record = RecordOf({9.0, 4.5, 0.56});
  const QImage image = Painted(record, 7.0, 100);
  // The drop at x -50 is outside; the mark's low level runs to its rise at 13.
  EXPECT_EQ(At(image, 5, 120), clRed);
  EXPECT_EQ(At(image, 5, 20), clWhite);
  EXPECT_EQ(At(image, 13, 70), clRed);
  EXPECT_EQ(At(image, 30, 20), clRed);
  // Unscrolled, the same train leaves these pixels white.
  EXPECT_EQ(At(Painted(record, 7.0, 0), 13, 70), clWhite);
}

TEST(PaintGraph, AWidthOfOneAndAHalfMillisecondsRoundsToTheEvenTen) {
  const QImage image = Painted(RecordOf({1.5, 3.0}), 7.0, 0);
  EXPECT_EQ(At(image, 60, 70), clRed);  // rise at 50 + 10
  EXPECT_EQ(At(image, 55, 70), clWhite);
  EXPECT_EQ(At(image, 62, 70), clWhite);
}

TEST(PaintGraph, PenColourFollowsTheKindAndAnUnclassifiedDurationKeepsIt) {
  TIRTime record = TwoFrames(1);
  record.Times[1].Kind = kKindUnclassified;  // a space after the start
  const QImage image = Painted(record, 7.0, 0);
  EXPECT_EQ(At(image, Middle(0), 120), clFuchsia);  // start mark
  EXPECT_EQ(At(image, Middle(1), 20), clFuchsia);   // unclassified, after the start
  EXPECT_EQ(At(image, Middle(2), 120), clRed);      // bit mark
  EXPECT_EQ(At(image, Middle(34), 120), clPurple);  // stop mark
  EXPECT_EQ(At(image, Middle(35), 20), clPurple);   // unclassified, after the stop
  EXPECT_EQ(At(image, 35, 20), clRed);              // lead-in
}

TEST(PaintGraph, FirstUnclassifiedDurationIsRed) {
  const QImage image = Painted(RecordOf({2.0, 2.0}), 7.0, 0);
  EXPECT_EQ(At(image, Middle(0), 120), clRed);
  EXPECT_EQ(At(image, Middle(1), 20), clRed);
}

// Black separator pixels above the rest level, left of each duration of `items`.
void ExpectSeparatorsAt(const QImage& image, std::initializer_list<int> items) {
  int expected = 0;
  for (const int i : items) {
    EXPECT_EQ(At(image, Left(i), 8), clBlack) << "item " << i;
    ++expected;
  }
  int found = 0;
  for (int x = 40; x < image.width(); ++x) found += At(image, x, 2) == clBlack;
  EXPECT_EQ(found, expected);
}

TEST(PaintGraph, ByteSeparatorsStandAtTheExaminedBitsOfEachFrame) {
  // At zoom 7 the picture reaches item 38: separators at 2, 18 and 38 (then 54).
  const QImage marks = Painted(TwoFrames(1), 7.0, 0);
  ExpectSeparatorsAt(marks, {2, 18, 38});
  const QImage spaces = Painted(TwoFrames(3), 7.0, 0);
  ExpectSeparatorsAt(spaces, {3, 19});
  // The byte numbers come in teal right of the separators.
  EXPECT_GT(CountColour(marks, QRect(Left(2) + 2, 0, 12, 17), clTeal), 0);
  EXPECT_GT(CountColour(marks, QRect(Left(38) + 2, 0, 12, 17), clTeal), 0);
  // The numbers run on through the train: "3" at item 38, not a second "1".
  const auto label = [&](int i) { return marks.copy(QRect(Left(i) + 2, 0, 12, 17)); };
  EXPECT_NE(label(38), label(2));
  EXPECT_NE(label(18), label(2));
  EXPECT_EQ(label(2), Painted(TwoFrames(1), 7.0, 0).copy(QRect(Left(2) + 2, 0, 12, 17)));
}

TEST(PaintGraph, ProtocolZeroDrawsNoSeparatorNumberOrDecodedText) {
  TIRTime record = TwoFrames(1);
  const QRect decoded_texts(20, 228, 560, 43);
  EXPECT_GT(CountColour(Painted(record, 7.0, 0), decoded_texts, clBlack), 0);
  record.Protocol = 0;
  const QImage image = Painted(record, 7.0, 0);
  EXPECT_EQ(CountColour(image, QRect(40, 0, 552, 18), clBlack), 0);
  EXPECT_EQ(CountColour(image, QRect(40, 0, 552, 18), clTeal), 0);
  EXPECT_EQ(CountColour(image, decoded_texts, clBlack), 0);
  // The zoom labels stay.
  EXPECT_GT(CountColour(image, QRect(10, 25, 40, 40), clBlue), 0);
}

// The label's height in pixels as it reads upwards: the length of its text.
int UpwardLength(const QImage& image, QRect area, bool (*keep)(const QColor&)) {
  return testing::Extent(image, area, keep).height();
}

int TextLength(int points, const char* text) {
  return QFontMetrics(GraphFont(points)).tightBoundingRect(text).width();
}

TEST(PaintGraph, FontSizesFollowTheZoomAndRunningTimesStopAtSixteen) {
  struct Case {
    double zoom;
    int duration_points, running_points;
  } cases[] = {{7.0, 8, 8}, {22.5, 9, 9}, {150.0, 60, 16}};
  for (const Case& c : cases) {
    // One 2 ms mark: the duration label "2.00" reads up from y 160 near its
    // middle, the running time "2.00" up from y 220 right of its end.
    const QImage image = Painted(RecordOf({2.0}), c.zoom, 0);
    const int end = 50 + static_cast<int>(PixelWidth(2.0, c.zoom));
    const int duration =
        UpwardLength(image, QRect(0, 0, end, 161), [](const QColor& p) { return IsDark(p); });
    const int running = UpwardLength(image, QRect(end, 0, 592 - end, 221), [](const QColor& p) {
      return p.blue() > 150 && p.red() < 100 && p.green() < 100;
    });
    EXPECT_NEAR(duration, TextLength(c.duration_points, "2.00"), 2) << c.zoom;
    EXPECT_NEAR(running, TextLength(c.running_points, "2.00"), 2) << c.zoom;
  }
}

// Four durations of 0.01 ms round to no width at zoom 7 and share the column
// at 113, where the 9 ms mark before them rises.
TIRTime NineWithAColumnBetween() {
  return RecordOf({9.0, 0.01, 0.01, 0.01, 0.01, 9.0});
}

// A column of such durations shows what the durations on either side leave
// there: none of their values or running times, written over each other.
TEST(PaintGraph, DurationsOfNoWidthShareOneColumnWithoutTheirTexts) {
  const QRect around_the_column(100, 0, 26, 271);
  for (const bool culled : {false, true}) {
    const QImage with_column = Painted(NineWithAColumnBetween(), 7.0, 0, kPictureSize, culled);
    const QImage without = Painted(RecordOf({9.0, 9.0}), 7.0, 0, kPictureSize, culled);
    EXPECT_TRUE(with_column.copy(around_the_column) == without.copy(around_the_column)) << culled;
    EXPECT_EQ(At(with_column, 113, 70), clRed) << culled;  // the drop stays
  }
}

// The column's drop takes the colour of its last mark, and a byte that begins
// in it gets its separator and number.
TEST(PaintGraph, AColumnDrawsItsLastMarksColourAndItsSeparator) {
  TIRTime record = NineWithAColumnBetween();
  record.Protocol = 1;
  record.Times[0].Kind = kKindStart;
  record.Times[2].Kind = kKindBit;  // the first bit: a separator at 113
  record.Times[4].Kind = kKindStop;
  for (const bool culled : {false, true}) {
    const QImage image = Painted(record, 7.0, 0, kPictureSize, culled);
    EXPECT_EQ(At(image, 113, 70), clPurple) << culled;
    EXPECT_EQ(At(image, 113, 8), clBlack) << culled;
    EXPECT_GT(CountColour(image, QRect(114, 0, 12, 17), clTeal), 0) << culled;
    EXPECT_EQ(At(image, 80, 120), clFuchsia) << culled;  // the start mark before
  }
  // Unclassified marks in a column take the colour of the kind before them,
  // as every unclassified duration does.
  record.Times[4].Kind = kKindUnclassified;
  record.Times[2].Kind = kKindUnclassified;
  EXPECT_EQ(At(Painted(record, 7.0, 0), 113, 70), clFuchsia);
}

}  // namespace
}  // namespace tavik
