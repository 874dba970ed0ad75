// Painting the markers.
#include "graph/paint_markers.h"

#include <QPainter>
#include <cmath>

namespace tavik {

namespace {

// A line one pixel wide across the picture at drawing column `column`
// (scroll position 0), when it falls within the picture.
void PaintColumn(QPainter& canvas, const GraphView& view, double column, const QColor& colour) {
  const double x = std::round(column) - view.scroll;
  if (x < 0 || x >= view.picture.width()) return;
  canvas.fillRect(static_cast<int>(x), 0, 1, view.picture.height(), colour);
}

}  // namespace

void PaintMarkers(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                  const Markers& markers) {
  for (const std::optional<double>& marker : {markers.first, markers.second}) {
    if (marker) PaintColumn(canvas, view, ColumnOfTime(view.record, index, *marker), clMarker);
  }
}

void PaintCursor(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                 std::int32_t position) {
  PaintColumn(canvas, view, static_cast<double>(index.LeftEdge(position)), clCursor);
}

}  // namespace tavik
