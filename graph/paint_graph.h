// The drawing of a pulse train: a function of the record, the zoom, the scroll
// position and the picture's size onto a QPainter.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>

#include "decode/ir_time.h"

class QPainter;

namespace tavik {

class TrainIndex;

// The colours of the drawing.
inline const QColor clWhite{255, 255, 255};
inline const QColor clRed{255, 0, 0};
inline const QColor clFuchsia{255, 0, 255};
inline const QColor clPurple{128, 0, 128};
inline const QColor clBlack{0, 0, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clTeal{0, 128, 128};

// The picture of a new graph window: every text line of the drawing shows
// whole at this size.
inline constexpr QSize kDesignPicture{592, 271};

// The levels of the square wave: spaces rest at the top, marks drop.
inline constexpr int kSpaceLevel = 20;
inline constexpr int kMarkLevel = 120;

struct GraphView {
  const TIRTime& record;
  double zoom = 7.0;  // pixels per millisecond
  int scroll = 0;     // pixels the drawing is shifted to the left
  QSize picture;
};

// Draws the whole picture from scratch, walking every duration of the train.
void PaintGraph(QPainter& canvas, const GraphView& view);

// The same pixels, walking only the durations that can touch the picture.
// `index` must be built from view.record; when its zoom is not view.zoom, the
// whole train is walked.
void PaintGraph(QPainter& canvas, const GraphView& view, const TrainIndex& index);

// The same drawing a stretch at a time, for a picture written as it is drawn
// (a whole train as SVG): PaintStart, then PaintDurations over consecutive
// ranges that cover the train, then PaintEnd, with one view, draw what
// PaintGraph draws. A range must not split the durations that share a column
// (TrainIndex::ColumnEnd). `index` is built from view.record and set to view.zoom.
void PaintStart(QPainter& canvas, const GraphView& view);  // the ground and the lead-in
void PaintDurations(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                    std::int32_t first, std::int32_t end);
void PaintEnd(QPainter& canvas, const GraphView& view, const TrainIndex& index);  // tail, texts

// A white bitmap for the drawing, at 96 dots per inch so that font sizes in
// points come out in the same pixels on every screen and offscreen.
[[nodiscard]] QImage GraphBitmap(QSize size);

}  // namespace tavik
