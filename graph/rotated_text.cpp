// Rotated labels on a QPainter.
#include "graph/rotated_text.h"

#include <QFontMetrics>
#include <QPainter>

#include "graph/graph_geometry.h"

namespace tavik {

void DrawRotatedText(TextAnchor anchor, QPainter& canvas, int x, int y, double degrees_from_upward,
                     const QString& text, const QColor& colour) {
  // Tenths of a degree counter-clockwise from horizontal, rounded as a font's
  // escapement counts them, so every label turns by whole tenths.
  const int escapement = 900 - RoundToInt(static_cast<long double>(degrees_from_upward) * 10);
  canvas.save();
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.setPen(colour);
  canvas.translate(x, y);
  // Qt turns clockwise on a y-down canvas.
  if (escapement != 0) canvas.rotate(-escapement / 10.0);
  const int baseline = anchor == TextAnchor::kBaseline ? 0 : QFontMetrics(canvas.font()).ascent();
  canvas.drawText(0, baseline, text);
  canvas.restore();
}

}  // namespace tavik
