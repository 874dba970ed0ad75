// Measuring in a graph: which moment of the train and which duration lie under
// a column of the drawing, where a moment is drawn, and the readout line that
// says so. Each answer is a binary search over the train index's left edges
// and running times, so it costs the same whatever the train's length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "decode/ir_time.h"
#include "graph/train_index.h"

namespace tavik {

// A column of the drawing with the scroll position 0, as TrainIndex::LeftEdge has it.
struct TrainPoint {
  enum class Where { kBefore, kInside, kAfter };
  Where where = Where::kBefore;
  std::int32_t duration = 0;  // under the column, when inside
  double time_ms = 0;         // from the start of the train, within 0 to its end
};

// `index` must be built from `record` and set to the zoom on show.
[[nodiscard]] TrainPoint PointAtColumn(const TIRTime& record, const TrainIndex& index,
                                       double column);

// The point at the start of duration `position` (Count: the end of the train).
[[nodiscard]] TrainPoint PointAtDurationStart(const TIRTime& record, const TrainIndex& index,
                                              std::int32_t position);

// The column (scroll position 0) at which the moment `time_ms` is drawn; a
// moment outside the train is taken at its nearer end.
[[nodiscard]] double ColumnOfTime(const TIRTime& record, const TrainIndex& index, double time_ms);

// Up to two markers, as moments of the train: a click sets the first, the
// next (or a Shift+click) the second; a click after both starts again.
struct Markers {
  std::optional<double> first;
  std::optional<double> second;

  void Set(double time_ms, bool second_one);
  void Clear() { first.reset(), second.reset(); }
};

// The readout line below the picture: the pointer's moment and the duration
// under it, when the pointer is over the picture, else the train's code as
// the recogniser names it (`code`, when it named one); then the markers with
// the time between them, or with none set, how to measure.
[[nodiscard]] std::string PointerReadout(const TIRTime& record,
                                         const std::optional<TrainPoint>& pointer,
                                         const Markers& markers, std::string_view code = {});

}  // namespace tavik
