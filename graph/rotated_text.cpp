// Rotated labels on a QPainter.
#include "graph/rotated_text.h"

#include <QFontMetrics>
#include <QPainter>

#include "graph/graph_geometry.h"

namespace tavik {

void DrawRotatedText(int alignment, QPainter& canvas, int x, int y, double angle,
                     const QString& text, const QColor& colour) {
  // Tenths of a degree counter-clockwise, as a font's escapement counts them.
  const int escapement = 900 - RoundToInt(static_cast<long double>(angle) * 10);
  canvas.save();
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.setPen(colour);
  canvas.translate(x, y);
  // Qt turns clockwise on a y-down canvas.
  if (escapement != 0) canvas.rotate(-escapement / 10.0);
  const int baseline = alignment == TA_BASELINE ? 0 : QFontMetrics(canvas.font()).ascent();
  canvas.drawText(0, baseline, text);
  canvas.restore();
}

}  // namespace tavik
