// A repaint that walks only the visible durations gives the same pixels as the
// whole-train walk, wherever the view stands and whatever the train holds.
#include <gtest/gtest.h>

#include <QPicture>
#include <limits>
#include <string>

#include "decode/decoder.h"
#include "decode/train_builder.h"
#include "graph/graph_font.h"
#include "graph/graph_geometry.h"
#include "graph/paint_probe.h"
#include "graph/rotated_text.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::Painted;

// Decoded NEC-like frames with 40 ms gaps: starts, bits, stops, separators and
// byte numbers all occur, and labels straddle every edge at some position.
TIRTime DecodedFrames(int frames) {
  testing::Train train;
  for (int i = 0; i < frames; ++i) {
    train = testing::Join({train, testing::NecLikeFrame(), {40.0}});
  }
  TIRTime record = testing::RecordOf(train);
  testing::RecordingPrompter prompter;
  Decode(record, prompter);
  return record;
}

void ExpectSamePixels(const TIRTime& record, double zoom, QSize size) {
  TrainIndex index(record);
  index.SetZoom(zoom);
  const int maximum = ScrollMaximum(index.graph_width(), size.width());
  // Start, a few odd offsets, the middle, the end and beyond it (an absurd
  // train's maximum is already the largest int).
  const int beyond = maximum < std::numeric_limits<int>::max() - 200 ? maximum + 200 : maximum;
  for (const int scroll :
       {0, 1, 13, 37, maximum / 3, maximum / 2 + 7, maximum - 1, maximum, beyond}) {
    // Qt antialiases a large glyph's first drawing a shade apart from later ones
    // out of its glyph cache: draw once so both walks meet the same cache.
    Painted(record, zoom, scroll, size);
    const QImage whole = Painted(record, zoom, scroll, size);
    const QImage culled = Painted(record, zoom, scroll, size, true);
    EXPECT_TRUE(whole == culled) << "zoom " << zoom << " scroll " << scroll << " width "
                                 << size.width();
  }
}

TEST(CulledPaint, EqualsTheWholeWalkAtEveryZoomAndPosition) {
  const TIRTime record = DecodedFrames(4);
  ASSERT_NE(record.Protocol, 0);
  for (const double zoom : {1.0, 7.0, 22.5, 60.0, 154.5}) {
    for (const QSize size : {testing::kPictureSize, QSize(97, 140)}) {
      ExpectSamePixels(record, zoom, size);
    }
  }
}

// The decoded texts of a long train run far past the picture; what shows of
// them is what writing them whole would show.
TEST(CulledPaint, DecodedTextsLongerThanThePictureShowAsWrittenWhole) {
  const TIRTime record = DecodedFrames(40);
  ASSERT_GT(record.Logic.size(), 1000u);
  for (const QSize size : {testing::kPictureSize, QSize(1500, 271), QSize(40, 271)}) {
    QImage whole_texts = GraphBitmap(size);
    {
      QPainter canvas(&whole_texts);
      canvas.setFont(GraphFont(16));
      // The bytes' descent ends on the picture's last row, the bits stand a line above.
      const int bytes_y = 271 - QFontMetrics(canvas.font()).descent();
      DrawRotatedText(TextAnchor::kBaseline, canvas, 20, bytes_y - 25, 90,
                      QString::fromStdString(record.Logic), clBlack);
      DrawRotatedText(TextAnchor::kBaseline, canvas, 20, bytes_y, 90,
                      QString::fromStdString(record.LogicHex), clBlack);
    }
    // Below y 225 only the decoded texts are drawn.
    const QRect texts(0, 225, size.width(), size.height() - 225);
    EXPECT_TRUE(Painted(record, 7.0, 0, size, true).copy(texts) == whole_texts.copy(texts))
        << size.width();
    EXPECT_TRUE(Painted(record, 7.0, 0, size).copy(texts) == whole_texts.copy(texts))
        << size.width();
  }
}

// Decoded frames whose drawing turns back on itself: a negative duration in
// the second frame reaches back into the first, and one after the third
// reaches back past the start.
TIRTime FoldedFrames() {
  TIRTime record = DecodedFrames(4);
  record.Times[80].Time = -120.0;
  record.Times[210].Time = -1e9;
  return record;
}

TEST(CulledPaint, EqualsTheWholeWalkWhereNegativeDurationsFoldTheTrain) {
  const TIRTime record = FoldedFrames();
  for (const double zoom : {1.0, 7.0, 60.0}) ExpectSamePixels(record, zoom, testing::kPictureSize);
  // Views that show the start, where the first fold lies over the first frame.
  for (const int scroll : {0, 150, 600, 900}) {
    Painted(record, 7.0, scroll);
    EXPECT_TRUE(Painted(record, 7.0, scroll) ==
                Painted(record, 7.0, scroll, testing::kPictureSize, true))
        << scroll;
  }
}

// The paint commands a repaint records: what it walks, shown or not.
qsizetype RecordedSize(const TIRTime& record, int scroll, bool culled) {
  QPicture picture;
  QPainter canvas(&picture);
  const GraphView view{record, 7.0, scroll, testing::kPictureSize};
  TrainIndex index(record);
  index.SetZoom(view.zoom);
  if (culled) {
    PaintGraph(canvas, view, index);
  } else {
    PaintGraph(canvas, view);
  }
  canvas.end();
  return picture.size();
}

// A long train, with or without negative durations, costs a repaint only the
// durations near the view: a fiftieth of the whole walk here.
TEST(CulledPaint, WalksOnlyTheDurationsNearTheViewWhateverTheyAre) {
  struct Case {
    const char* name;
    TIRTime record;
  } cases[] = {{"ascending", DecodedFrames(100)}, {"one negative", {}}, {"many negative", {}}};
  cases[1].record = cases[0].record;
  cases[1].record.Times[3400].Time = -cases[1].record.Times[3400].Time;
  cases[2].record = cases[0].record;
  for (std::size_t i = 5; i < cases[2].record.Times.size(); i += 97) {
    cases[2].record.Times[i].Time = -cases[2].record.Times[i].Time;
  }
  for (const Case& c : cases) {
    TrainIndex index(c.record);
    index.SetZoom(7.0);
    const int maximum = ScrollMaximum(index.graph_width(), testing::kPictureSize.width());
    for (const int scroll : {0, maximum / 2, maximum}) {
      EXPECT_LT(50 * RecordedSize(c.record, scroll, true), RecordedSize(c.record, scroll, false))
          << c.name << " scroll " << scroll;
    }
  }
}

TEST(CulledPaint, EqualsTheWholeWalkForOddTrains) {
  struct Case {
    const char* name;
    testing::Train train;
  } cases[] = {
      {"one duration", {3.0}},
      {"zeros only", {0, 0, 0, 0}},
      {"absurd", {1e308, 1e9, 0.5, 1e308, 2.0}},
      {"negative", {5.0, -3.0, 2.0, -1e9, 4.0}},
      {"tiny", {1e-300, 0.001, 0.002}},
      {"columns", {9.0, 0.01, 0.01, 0.01, 2.0, 0.01, 1.5, 0.001, 0.001, 0.001, 0.001, 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TIRTime record = testing::RecordOf(c.train);
    for (const double zoom : {1.0, 7.0, 154.5})
      ExpectSamePixels(record, zoom, testing::kPictureSize);
  }
}

TEST(CulledPaint, AbsurdDurationsStillDrawTheVisibleStart) {
  const QImage image =
      Painted(testing::RecordOf({1e308, 1e308}), 154.5, 0, testing::kPictureSize, true);
  EXPECT_EQ(image.pixelColor(30, 20), clRed);    // lead-in
  EXPECT_EQ(image.pixelColor(50, 70), clRed);    // the drop of the first mark
  EXPECT_EQ(image.pixelColor(300, 120), clRed);  // its low level runs on past the picture
}

// Decoded frames whose bits are too short for a pixel at the smaller zooms:
// their columns, colours, separators and numbers come out the same either way.
TEST(CulledPaint, EqualsTheWholeWalkWhereDurationsShareColumns) {
  testing::Train train;
  for (int i = 0; i < 6; ++i) train = testing::Join({train, testing::NecLikeFrame(), {40.0}});
  for (double& time : train) time *= 0.05;
  TIRTime record = testing::RecordOf(train);
  testing::RecordingPrompter prompter;
  Decode(record, prompter);
  ASSERT_NE(record.Protocol, 0);
  for (const double zoom : {1.0, 7.0, 22.5, 60.0}) {
    ExpectSamePixels(record, zoom, testing::kPictureSize);
  }
}

// A million durations in one column cost a repaint what one column costs.
TEST(CulledPaint, DurationsInOneColumnCostWhatTheColumnCosts) {
  const TIRTime many = testing::RecordOf(testing::Train(100'000, 0.001));
  const TIRTime few = testing::RecordOf(testing::Train(3, 0.001));
  for (const bool culled : {false, true}) {
    EXPECT_EQ(RecordedSize(many, 0, culled), RecordedSize(few, 0, culled)) << culled;
  }
}

}  // namespace
}  // namespace tavik
