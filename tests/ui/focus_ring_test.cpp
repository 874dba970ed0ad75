// The focus ring on a real window's buttons, probed in the pixels of the buttons
// as they are drawn offscreen.
#include "ui/focus_ring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "support/box_recorder.h"
#include "support/named_control.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

// Pixels of exactly the ring's colour, give or take rounding.
int PixelsOf(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) <= 4 &&
          std::abs(pixel.green() - colour.green()) <= 4 &&
          std::abs(pixel.blue() - colour.blue()) <= 4) {
        ++count;
      }
    }
  }
  return count;
}

class FocusRing : public ::testing::Test {
 protected:
  FocusRing() : style_name_(QApplication::style()->name()) { UseFocusRings(); }
  ~FocusRing() override { QApplication::setStyle(style_name_); }

 private:
  QString style_name_;
};

TEST_F(FocusRing, TabToAButtonDrawsASolidRingAroundIt) {
  testing::FakePrompts prompts;
  DecodeLineWindow window(prompts);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QPushButton* calc = &testing::Named<QPushButton>(window, "Calc");
  QLineEdit& logic = testing::Named<QLineEdit>(window, "Logic");
  const QColor ring = calc->palette().color(QPalette::Highlight);

  logic.setFocus(Qt::OtherFocusReason);
  const QImage unfocused = calc->grab().toImage();
  QTest::keyClick(&logic, Qt::Key_Tab);  // the Logic field comes just before "Calc"
  ASSERT_TRUE(calc->hasFocus());
  const QImage focused = calc->grab().toImage();

  EXPECT_EQ(PixelsOf(unfocused, ring), 0);
  // Two pixels wide all round, a few pixels inside the button's edge.
  const int inner_perimeter = 2 * (calc->width() - 10) + 2 * (calc->height() - 10);
  EXPECT_GE(PixelsOf(focused, ring), 2 * inner_perimeter);
  // The middle row crosses the ring on the left and on the right.
  const int middle = focused.height() / 2;
  int crossings = 0;
  for (int x = 1; x < focused.width(); ++x) {
    const bool on = PixelsOf(focused.copy(x, middle, 1, 1), ring) == 1;
    const bool before = PixelsOf(focused.copy(x - 1, middle, 1, 1), ring) == 1;
    if (on && !before) ++crossings;
  }
  EXPECT_EQ(crossings, 2);
}

}  // namespace
}  // namespace tavik
