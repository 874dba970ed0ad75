// A paint device that turns what is painted on it into SVG text at once, a
// piece at a time, so that a drawing of any length never needs to be held
// whole. Coordinates are written exactly (whole pixels as integers), never
// cut to a few significant digits.
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QPaintEngine;

namespace tavik {

class SvgPaintEngine;

class SvgDrawing : public QPaintDevice {
 public:
  // A drawing of `size` pixels at 96 dots per inch (font points as the
  // graph's bitmap has them), whose texts are in `family`, bold, unless
  // their font says otherwise.
  SvgDrawing(QSize size, const QString& family);
  ~SvgDrawing() override;

  // The document's start, with its title; then painting; then End.
  void Start(const QString& title);
  // Painting between these two lands in a group moved right by `dx` pixels:
  // the painter is expected to move its own coordinates left by as much, so
  // that the group's elements have small coordinates of their own.
  void BeginGroup(std::int64_t dx);
  void EndGroup();
  void End();

  // The text written since the last call, handed over.
  [[nodiscard]] std::string TakeText();

  [[nodiscard]] QPaintEngine* paintEngine() const override;

 protected:
  [[nodiscard]] int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  std::unique_ptr<SvgPaintEngine> engine_;
};

}  // namespace tavik
