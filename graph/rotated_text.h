// One label drawn at an angle, with the two reference points the graph uses.
#pragma once

#include <QColor>
#include <QString>

class QPainter;

namespace tavik {

// Text alignment flags: the reference point is the text's top-left corner, or
// the left end of its base line.
inline constexpr int TA_LEFT_TOP = 0;
inline constexpr int TA_BASELINE = 24;

// Writes `text` in the painter's current font without a background, turned
// about (x, y) so that it runs at 90° − `angle` counter-clockwise: angle 0
// reads upwards, angle 90 is ordinary horizontal text. The painter's font and
// pen are as before afterwards.
void DrawRotatedText(int alignment, QPainter& canvas, int x, int y, double angle,
                     const QString& text, const QColor& colour);

}  // namespace tavik
