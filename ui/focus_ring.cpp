// The focus ring style.
#include "ui/focus_ring.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace tavik {
namespace {

constexpr int kRingWidth = 2;

bool KeyboardFocus(const QStyleOption* option) {
  return option->state.testFlag(QStyle::State_HasFocus) &&
         option->state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Four solid bars: crisp at any scale, with no blending into the face below.
void DrawRing(QPainter* painter, const QRect& r, const QColor& colour) {
  const int w = std::min(kRingWidth, std::min(r.width(), r.height()) / 2);
  painter->fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
  painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
  painter->fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
  painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), colour);
}

}  // namespace

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameFocusRect && option->state.testFlag(State_KeyboardFocusChange)) {
    DrawRing(painter, option->rect, option->palette.color(QPalette::Highlight));
    return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  // Some styles (Fusion among them) mark a focused button only by the colour
  // of its outline and never draw a focus frame for it.
  if (element == CE_PushButton && KeyboardFocus(option)) {
    DrawRing(painter, subElementRect(SE_PushButtonFocusRect, option, widget),
             option->palette.color(QPalette::Highlight));
  }
}

void UseFocusRings() {
  // The proxy wraps a fresh copy of the style Qt chose; the application takes
  // ownership of the proxy and releases the style it replaces.
  QApplication::setStyle(new FocusRingStyle(QApplication::style()->name()));
}

}  // namespace tavik
