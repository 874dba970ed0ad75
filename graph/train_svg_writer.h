// A pulse train's whole drawing written as an SVG file a stretch at a time:
// each step draws a few thousand durations as a group of their own, moved
// into place, with small coordinates inside, and appends it to the file. The
// memory it needs does not grow with the file.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <string>

#include "base/regular_file.h"
#include "decode/ir_time.h"
#include "graph/svg_drawing.h"
#include "graph/train_index.h"

namespace tavik {

class TrainSvgWriter {
 public:
  // Durations drawn per step: a few milliseconds of work.
  static constexpr std::int32_t kStepDurations = 5000;

  // The drawing of `record` at `zoom`, scrolled to its start, in a picture
  // of `size`. `record` must outlive the writer.
  TrainSvgWriter(const TIRTime& record, double zoom, QSize size, const QString& title);

  // Checks `path` and starts the file beside it; the reason on failure.
  [[nodiscard]] std::string Begin(const std::string& path);
  // Draws and writes the next stretch; once the last is written the file is
  // put in place. Returns the reason on failure, else empty.
  [[nodiscard]] std::string Step();
  [[nodiscard]] bool Done() const { return done_; }
  // How far it has come, 0 to 1.
  [[nodiscard]] double Progress() const;

 private:
  const TIRTime& record_;
  double zoom_;
  QSize size_;
  QString title_;
  TrainIndex index_;
  SvgDrawing drawing_;
  RegularFileReplacement file_;
  bool started_ = false;
  std::int32_t next_ = 0;  // the next duration to draw
  bool done_ = false;
};

}  // namespace tavik
