// Measuring in a graph without a window: columns to moments and back, the
// readout line, the markers, the zoom that fits a train, and the markers drawn.
#include "graph/train_pointer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "decode/train_builder.h"
#include "graph/graph_geometry.h"
#include "graph/paint_markers.h"
#include "paint_probe.h"

namespace tavik {
namespace {

using testing::RecordOf;

// At zoom 7 the durations 9.00, 4.50, 0.56 and 1.69 ms are 63, 32 (31.5 to the
// even neighbour), 4 and 12 pixels wide: left edges 50, 113, 145, 149, tail 161.
class TrainPointer : public ::testing::Test {
 protected:
  TrainPointer() : record_(RecordOf({9.0, 4.5, 0.56, 1.69})), index_(record_) {
    index_.SetZoom(7.0);
  }
  TIRTime record_;
  TrainIndex index_;
};

TEST_F(TrainPointer, ColumnsBecomeMomentsAndDurationsAndBack) {
  using Where = TrainPoint::Where;
  const struct {
    double column;
    Where where;
    std::int32_t duration;
    double time;
  } cases[] = {
      {20, Where::kBefore, 0, 0.0},    // the lead-in
      {49.9, Where::kBefore, 0, 0.0},  // just before the first mark drops
      {50, Where::kInside, 0, 0.0},
      {81.5, Where::kInside, 0, 4.5},  // half the first mark
      {113, Where::kInside, 1, 9.0},   // the space's left edge
      {129, Where::kInside, 1, 11.25},
      {147, Where::kInside, 2, 13.78},
      {160, Where::kInside, 3, 14.06 + 1.69 * 11.0 / 12.0},
      {161, Where::kAfter, 3, 15.75},  // the tail
      {5000, Where::kAfter, 3, 15.75},
  };
  for (const auto& c : cases) {
    const TrainPoint point = PointAtColumn(record_, index_, c.column);
    EXPECT_EQ(point.where, c.where) << c.column;
    EXPECT_EQ(point.duration, c.duration) << c.column;
    EXPECT_NEAR(point.time_ms, c.time, 1e-9) << c.column;
    if (c.where == Where::kInside) {
      EXPECT_NEAR(ColumnOfTime(record_, index_, c.time), c.column, 1e-9) << c.column;
    }
  }
  EXPECT_EQ(ColumnOfTime(record_, index_, -3.0), 50);
  EXPECT_EQ(ColumnOfTime(record_, index_, 99.0), 161);
  // An empty train is all "before".
  const TIRTime empty;
  const TrainIndex empty_index(empty);
  EXPECT_EQ(PointAtColumn(empty, empty_index, 100).where, Where::kBefore);
}

TEST_F(TrainPointer, TheReadoutNamesTheMomentTheDurationAndTheMarkers) {
  Markers markers;
  const auto readout = [&](std::optional<double> column) {
    std::optional<TrainPoint> pointer;
    if (column) pointer = PointAtColumn(record_, index_, *column);
    return PointerReadout(record_, pointer, markers);
  };
  EXPECT_EQ(readout(std::nullopt),
            "Click: marker   Shift+click: second marker   Esc: clear markers");
  EXPECT_EQ(readout(81.5), "At 4.50 ms: duration 1 of 4, mark 9.00 ms");
  EXPECT_EQ(readout(129), "At 11.25 ms: duration 2 of 4, space 4.50 ms");
  EXPECT_EQ(readout(30), "Before the train");
  EXPECT_EQ(readout(400), "After the train, which lasts 15.75 ms");

  markers.Set(4.5, false);
  EXPECT_EQ(readout(std::nullopt), "Marker 4.50 ms");
  markers.Set(13.78, false);
  EXPECT_EQ(readout(129),
            "At 11.25 ms: duration 2 of 4, space 4.50 ms   "
            "Markers 4.50 to 13.78 ms: 9.28 ms apart");
  // Shift+click moves the second; a plain click after both starts again.
  markers.Set(2.0, true);
  EXPECT_EQ(readout(std::nullopt), "Markers 4.50 to 2.00 ms: 2.50 ms apart");
  markers.Set(7.0, false);
  EXPECT_EQ(readout(std::nullopt), "Marker 7.00 ms");
  markers.Clear();
  EXPECT_FALSE(markers.first || markers.second);
  // A Shift+click with no marker yet sets the first.
  markers.Set(1.0, true);
  EXPECT_EQ(readout(std::nullopt), "Marker 1.00 ms");

  EXPECT_EQ(PointerReadout(TIRTime(), std::nullopt, Markers()), "");
}

// The code the recogniser named stands first while the pointer is away from
// the picture; over it, the pointer's moment takes its place.
TEST_F(TrainPointer, TheReadoutNamesTheCodeWhileThePointerIsAway) {
  struct Case {
    std::optional<double> column;
    bool marker;
    const char* readout;
  } cases[] = {
      {std::nullopt, false,
       "Code: nec:0x12 x2   Click: marker   Shift+click: second marker   Esc: clear markers"},
      {std::nullopt, true, "Code: nec:0x12 x2   Marker 4.50 ms"},
      {81.5, false, "At 4.50 ms: duration 1 of 4, mark 9.00 ms"},
      {81.5, true, "At 4.50 ms: duration 1 of 4, mark 9.00 ms   Marker 4.50 ms"},
  };
  for (const Case& c : cases) {
    Markers markers;
    if (c.marker) markers.Set(4.5, false);
    std::optional<TrainPoint> pointer;
    if (c.column) pointer = PointAtColumn(record_, index_, *c.column);
    EXPECT_EQ(PointerReadout(record_, pointer, markers, "nec:0x12 x2"), c.readout);
  }
  // Nothing named (an empty name), nothing said of it; an empty train says nothing.
  EXPECT_EQ(PointerReadout(record_, std::nullopt, Markers(), ""),
            "Click: marker   Shift+click: second marker   Esc: clear markers");
  EXPECT_EQ(PointerReadout(TIRTime(), std::nullopt, Markers(), "nec:0x12"), "");
}

TEST_F(TrainPointer, MarkersAreThinLinesInAColourTheDrawingNeverUses) {
  const QImage plain = testing::Painted(record_, 7.0, 0);
  EXPECT_EQ(testing::CountColour(plain, plain.rect(), clMarker), 0);

  Markers markers;
  markers.Set(4.5, false);   // column 81.5, drawn at 82
  markers.Set(15.75, true);  // the tail, column 161
  for (const int scroll : {0, 40}) {
    QImage image = testing::Painted(record_, 7.0, scroll);
    QPainter canvas(&image);
    PaintMarkers(canvas, GraphView{record_, 7.0, scroll, image.size()}, index_, markers);
    canvas.end();
    const int height = image.height();
    EXPECT_EQ(testing::CountColour(image, QRect(82 - scroll, 0, 1, height), clMarker), height);
    EXPECT_EQ(testing::CountColour(image, QRect(161 - scroll, 0, 1, height), clMarker), height);
    EXPECT_EQ(testing::CountColour(image, image.rect(), clMarker), 2 * height) << scroll;
  }
}

TEST(FitZoom, TheLargestHalfStepAtWhichTheWholeTrainFits) {
  const TIRTime short_train = RecordOf({9.0, 4.5, 0.56, 1.69});  // 15.75 ms
  const struct {
    const TIRTime* record;
    int width;
  } cases[] = {{&short_train, 592}, {&short_train, 300}, {&short_train, 140}};
  for (const auto& c : cases) {
    const double zoom = FitZoom(*c.record, c.width, 7.0);
    EXPECT_EQ(zoom * 2, std::floor(zoom * 2)) << c.width;  // a multiple of 0.5
    EXPECT_LE(GraphWidth(*c.record, zoom), c.width) << c.width;
    EXPECT_GT(GraphWidth(*c.record, zoom + 0.5), c.width) << c.width;
  }
  EXPECT_EQ(FitZoom(short_train, 592, 7.0), 31.0);  // (592 - 100) / 15.75 = 31.2
  // Within the zoom's limits: a short train stops at the largest zoom, a long
  // one at the smallest, where it still does not fit.
  EXPECT_EQ(FitZoom(RecordOf({0.5, 0.5}), 592, 7.0), kMaxZoom);
  EXPECT_EQ(FitZoom(RecordOf({900.0, 900.0}), 592, 7.0), kMinZoom);
  EXPECT_EQ(FitZoom(TIRTime(), 592, 7.0), 7.0);  // nothing to fit
}

}  // namespace
}  // namespace tavik
