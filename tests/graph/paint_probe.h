// Paints a record into a picture the size of a new graph window's, and reads its pixels.
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "graph/paint_graph.h"
#include "graph/train_index.h"

namespace tavik::testing {

inline constexpr QSize kPictureSize{592, 271};

// The whole-train walk, or the culled one through a fresh index.
inline QImage Painted(const TIRTime& record, double zoom, int scroll, QSize size = kPictureSize,
                      bool culled = false) {
  QImage image = GraphBitmap(size);
  QPainter canvas(&image);
  const GraphView view{record, zoom, scroll, size};
  if (culled) {
    TrainIndex index(record);
    index.SetZoom(zoom);
    PaintGraph(canvas, view, index);
  } else {
    PaintGraph(canvas, view);
  }
  return image;
}

inline QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

// Pixels of exactly `colour` within `area`.
inline int CountColour(const QImage& image, QRect area, const QColor& colour) {
  int count = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return count;
}

// The smallest rectangle within `area` holding every pixel that `keep` accepts.
template <typename Keep>
QRect Extent(const QImage& image, QRect area, Keep keep) {
  QRect extent;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (keep(image.pixelColor(x, y))) extent |= QRect(x, y, 1, 1);
    }
  }
  return extent;
}

}  // namespace tavik::testing
