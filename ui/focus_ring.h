// A focus ring that a keyboard user sees: the default styles mark the focused
// button with a faint, translucent frame that is easily missed.
#pragma once

#include <QProxyStyle>

namespace tavik {

// The desktop's style, with the focus frame drawn as a solid ring, two pixels
// wide, in the selection colour. As in the style it wraps, the ring shows once
// the user has moved the focus with the keyboard, not after a click.
class FocusRingStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

// Puts the focus ring on the application's own style. Call once, after the
// QApplication is made and before the windows are.
void UseFocusRings();

}  // namespace tavik
