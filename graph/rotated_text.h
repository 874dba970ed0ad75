// One label drawn at an angle, with the two reference points the graph uses.
#pragma once

#include <QColor>
#include <QString>

class QPainter;

namespace tavik {

// Which point of the text stands at (x, y): its top-left corner, or the left
// end of its base line.
enum class TextAnchor { kTopLeft, kBaseline };

// Writes `text` in the painter's current font without a background, turned
// about its anchor at (x, y). `degrees_from_upward` turns it clockwise from
// reading upwards: 0 reads from bottom to top, 90 is ordinary horizontal text.
// The painter's font and pen are as before afterwards.
void DrawRotatedText(TextAnchor anchor, QPainter& canvas, int x, int y, double degrees_from_upward,
                     const QString& text, const QColor& colour);

}  // namespace tavik
