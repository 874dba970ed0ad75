// The graph's arithmetic: pixel widths, drawing width, scroll range, zoom steps
// and the zoom point, from worked examples and absurd inputs.
#include "graph/graph_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "decode/train_builder.h"
#include "graph/train_index.h"

namespace tavik {
namespace {

using testing::RecordOf;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PixelWidth, RoundsHalvesToEvenAndClampsAbsurdDurations) {
  struct Case {
    double time, zoom;
    std::int64_t width;
  } cases[] = {
      {1.5, 7.0, 10},  // 10.5 goes to the even neighbour
      {2.5, 7.0, 18},  // 17.5
      {0.56, 7.0, 4},
      {9.0, 7.5, 68},  // 67.5
      {0.0, 154.5, 0},
      {-1.5, 7.0, -10},
      {1e8, 7.0, 700'000'000},
      {1e9, 7.0, kMaxPixelWidth},
      {1e308, 154.5, kMaxPixelWidth},
      {-1e308, 154.5, -kMaxPixelWidth},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelWidth(c.time, c.zoom), c.width) << c.time << " ms at " << c.zoom;
  }
}

TEST(GraphWidth, SumsTheDrawnWidthsPlusTheLeadInAndTail) {
  struct Case {
    testing::Train train;
    double zoom, width;
  } cases[] = {
      {{}, 7.0, 0},
      {{9.0, 4.5}, 7.0, 63 + 32 + 100},  // 31.5 to the even 32
      {{1.5, 1.5}, 7.0, 10 + 10 + 100},  // not 21 + 100
      {{0.56, 0.56, 1.69}, 1.0, 1 + 1 + 2 + 100},
      {{0.56, 0.56, 1.69}, 6.0, 3 + 3 + 10 + 100},
      {{0, 0, 0}, 154.5, 100},
      {{5.0, -3.0}, 7.0, 35 - 21 + 100},
      {{1e308, 1e308}, 154.5, 2.0 * kMaxPixelWidth + 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GraphWidth(RecordOf(c.train), c.zoom), c.width)
        << c.train.size() << " durations at " << c.zoom;
  }
}

// After each SetZoom the index must agree with GraphWidth and with a running sum of PixelWidth
// from kTrainStart. The zooms go down and back up on the same index, so the edges must be
// recomputed for each zoom rather than kept from an earlier one.
TEST(TrainIndex, KeepsGraphWidthAndEdgesOfEveryZoom) {
  for (const testing::Train& train :
       {testing::Train{}, testing::Train{9.0, 4.5, 0.56}, testing::Train{1e308, 1e308, 3.0},
        testing::Train{0.3, 0.3, 0.3}, testing::Train{5.0, -3.0}}) {
    const TIRTime record = RecordOf(train);
    TrainIndex index(record);
    for (const double zoom : {7.0, 5.0, 154.5, 1.0}) {
      index.SetZoom(zoom);
      const double expected = GraphWidth(record, zoom);
      // NaN never equals itself, so the test also accepts both sides being NaN. Equality alone
      // would fail for any train whose GraphWidth came out NaN.
      EXPECT_TRUE(index.graph_width() == expected ||
                  (std::isnan(expected) && std::isnan(index.graph_width())))
          << train.size() << " durations at " << zoom;
      // x is the running left edge: LeftEdge(i) should be kTrainStart plus the widths of durations
      // 0 to i-1.
      std::int64_t x = kTrainStart;
      for (std::size_t i = 0; i < train.size(); ++i) {
        EXPECT_EQ(index.LeftEdge(static_cast<std::int32_t>(i)), x);
        x += PixelWidth(train[i], zoom);
      }
      // LeftEdge(Count) is one past the last duration, its right edge, and the index must answer
      // it too.
      EXPECT_EQ(index.LeftEdge(record.Count), x);
    }
  }
}

// The runs of durations whose span [left edge, right edge], either way round,
// meets [left, right], found one duration at a time.
std::vector<std::pair<std::int32_t, std::int32_t>> RunsReaching(const TrainIndex& index,
                                                                std::int32_t count,
                                                                std::int64_t left,
                                                                std::int64_t right) {
  std::vector<std::pair<std::int32_t, std::int32_t>> runs;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int64_t a = index.LeftEdge(i);
    const std::int64_t b = index.LeftEdge(i + 1);
    // A negative duration has its right edge left of its left edge, so both orders are allowed. A
    // duration is skipped only when it lies wholly outside the view, so an edge that merely
    // touches left or right still counts.
    if (std::max(a, b) < left || std::min(a, b) > right) continue;
    // Neighbouring durations that reach the view join into one half-open run [first, end). For
    // example, durations 3, 4 and 6 give {3, 5} and {6, 7}.
    if (!runs.empty() && runs.back().second == i) {
      ++runs.back().second;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
  return runs;
}

// The trains cover several cases: thirty NEC-like frames with 40 ms gaps, and that capture with
// one negative duration. There is a zigzag that steps back every third duration, a capture with
// clamped extremes, and a run of 100 zero durations that all share one edge.
TEST(TrainIndex, FindsEveryDurationReachingIntoAViewWhicheverWayItRuns) {
  testing::Train capture;
  for (int i = 0; i < 30; ++i) capture = testing::Join({capture, testing::NecLikeFrame(), {40.0}});
  testing::Train one_negative = capture;
  // This relies on the capture holding more than 1000 durations.
  one_negative[1000] = -300.0;
  testing::Train zigzag;
  for (int i = 0; i < 500; ++i) zigzag.push_back(i % 3 == 2 ? -7.5 : 5.0 + i % 7);
  testing::Train absurd = capture;
  absurd[64] = 1e308;
  absurd[65] = -1e308;
  absurd[700] = -1e9;

  for (const testing::Train& train : {testing::Train{}, testing::Train{2.0}, capture, one_negative,
                                      zigzag, absurd, testing::Train(100, 0.0)}) {
    const TIRTime record = RecordOf(train);
    TrainIndex index(record);
    for (const double zoom : {1.0, 7.0, 154.5}) {
      index.SetZoom(zoom);
      // The lowest and highest edges are searched over every edge, because negative durations can
      // push edges outside LeftEdge(0) to LeftEdge(Count).
      std::int64_t lowest = index.LeftEdge(0);
      std::int64_t highest = lowest;
      for (std::int32_t i = 1; i <= record.Count; ++i) {
        lowest = std::min(lowest, index.LeftEdge(i));
        highest = std::max(highest, index.LeftEdge(i));
      }
      // The view's left edge sweeps from 700 below the lowest edge to 100 above the highest, in
      // about 97 steps. The step is at least 1, so an empty or all-zero train still advances.
      for (std::int64_t left = lowest - 700; left <= highest + 100;
           left += std::max<std::int64_t>(1, (highest - lowest) / 97)) {
        // A width of 0 probes a single column; 800 is wider than the picture.
        for (const std::int64_t width : {0, 1, 800}) {
          std::vector<std::pair<std::int32_t, std::int32_t>> found;
          for (const auto& run : index.Overlapping(left, left + width)) {
            found.emplace_back(run.first, run.end);
          }
          // ASSERT ends the test at the first mismatch instead of repeating it across the sweep.
          ASSERT_EQ(found, RunsReaching(index, record.Count, left, left + width))
              << train.size() << " durations at zoom " << zoom << " from " << left << " width "
              << width;
        }
      }
    }
  }
}

// The maximum is graph_width minus picture_width, rounded half to even: 694.5 - 592 = 102.5 gives
// 102, and 103.5 gives 104. A negative overhang, negative infinity and NaN all give 0; anything
// past an int gives kIntMax.
TEST(ScrollMaximum, IsTheRoundedOverhangNeverNegativeAndFitsAnInt) {
  struct Case {
    double graph_width;
    int picture_width, maximum;
  } cases[] = {
      {0, 592, 0},           // no durations
      {194.5, 592, 0},       // narrower than the picture
      {694.5, 592, 102},     // 102.5 to even
      {695.5, 592, 104},     // 103.5 to even
      {1e12, 592, kIntMax},  // wider than any scroll bar
      {kInf, 592, kIntMax}, {-kInf, 592, 0}, {std::nan(""), 592, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollMaximum(c.graph_width, c.picture_width), c.maximum) << c.graph_width;
  }
}

// A fine step is 0.5. Coarse with direction 120 goes from 7 to 12, and 154.5 coarse down gives
// 149.5. Fine steps stop at 150.0, coarse ones at 154.5, and nothing falls below 1.0. A direction
// of 0 steps down.
TEST(NextZoom, StepsWithinTheBounds) {
  struct Case {
    double zoom;
    int direction;
    bool coarse;
    double next;
  } cases[] = {
      {7.0, 1, false, 7.5},     {7.0, 120, true, 12.0},   {149.5, 1, true, 154.5},
      {149.5, 1, false, 150.0}, {150.0, 1, false, 150.0}, {154.5, 1, true, 154.5},
      {7.0, -1, false, 6.5},    {7.0, 0, false, 6.5},     {1.5, -1, false, 1.0},
      {4.0, -1, true, 1.0},     {1.0, -1, false, 1.0},    {1.0, -1, true, 1.0},
      {154.5, -1, true, 149.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextZoom(c.zoom, c.direction, c.coarse), c.next)
        << c.zoom << " direction " << c.direction << " coarse " << c.coarse;
  }
}

TEST(ZoomedScrollPosition, KeepsTheMomentUnderThePointer) {
  struct Case {
    int position, px;
    double old_zoom, new_zoom;
    int maximum, expected;
  } cases[] = {
      {0, 150, 7.0, 7.5, 1000, 7},                   // round(-42.857) + 50
      {200, 300, 7.0, 12.0, 10000, 521},             // round(471.43) + 50
      {200, 300, 7.0, 12.0, 400, 400},               // held at the maximum
      {0, 10, 7.0, 7.5, 100, 0},                     // -3 held at 0
      {kIntMax, 500, 1.0, 154.5, kIntMax, kIntMax},  // beyond an int: clamped, no overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomedScrollPosition(c.position, c.px, c.old_zoom, c.new_zoom, c.maximum), c.expected)
        << c.position << " at x " << c.px;
  }
}

// The new position is rounded to a whole pixel, so the moment may drift by at most one new pixel,
// 1 / to ms.
TEST(ZoomedScrollPosition, MomentUnderThePointerStaysWithinAPixel) {
  for (const int px : {1, 150, 296, 591}) {
    for (const double to : {7.5, 12.0, 6.5, 2.0}) {
      const int position = 3000;
      const int next = ZoomedScrollPosition(position, px, 7.0, to, 1'000'000);
      const double before = (position + px - 50) / 7.0;
      const double after = (next + px - 50) / to;
      EXPECT_NEAR(before, after, 1.0 / to) << px << " " << to;
    }
  }
}

// The size is zoom / 2.5, rounded half to even and at least 8. For example, 7 / 2.5 = 2.8 gives 8,
// and 26.25 / 2.5 = 10.5 gives 10.
TEST(BaseFontSize, IsZoomOverTwoAndAHalfAtLeastEight) {
  EXPECT_EQ(BaseFontSize(7.0), 8);
  EXPECT_EQ(BaseFontSize(22.5), 9);
  EXPECT_EQ(BaseFontSize(25.0), 10);
  EXPECT_EQ(BaseFontSize(26.25), 10);  // 10.5 to even
  EXPECT_EQ(BaseFontSize(28.75), 12);  // 11.5 to even
  EXPECT_EQ(BaseFontSize(150.0), 60);
  EXPECT_EQ(BaseFontSize(154.5), 62);
}

}  // namespace
}  // namespace tavik
