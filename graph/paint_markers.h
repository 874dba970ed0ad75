// The markers a user sets to measure in a graph, drawn over the pulse train.
#pragma once

#include <QColor>
#include <cstdint>

#include "graph/paint_graph.h"
#include "graph/train_pointer.h"

class QPainter;

namespace tavik {

// A colour the drawing itself never uses, so a marker is never taken for a pulse.
inline const QColor clMarker{255, 140, 0};
// The keyboard cursor's, which is neither the drawing's nor a marker's.
inline const QColor clCursor{0, 160, 0};

// Each marker as a vertical line one pixel wide across the whole picture, at
// the column where its moment is drawn. `index` is built from view.record and
// set to view.zoom.
void PaintMarkers(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                  const Markers& markers);

// The keyboard cursor, at the left edge of duration `position` (Count: the
// tail's start), as a line one pixel wide across the picture.
void PaintCursor(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                 std::int32_t position);

}  // namespace tavik
