// Painting the markers.
#include "graph/paint_markers.h"

#include <QPainter>
#include <cmath>

namespace tavik {

void PaintMarkers(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                  const Markers& markers) {
  for (const std::optional<double>& marker : {markers.first, markers.second}) {
    if (!marker) continue;
    const double column = std::round(ColumnOfTime(view.record, index, *marker)) - view.scroll;
    if (column < 0 || column >= view.picture.width()) continue;
    const int x = static_cast<int>(column);
    canvas.fillRect(x, 0, 1, view.picture.height(), clMarker);
  }
}

}  // namespace tavik
