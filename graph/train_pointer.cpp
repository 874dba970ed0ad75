// From columns to moments and back, and the readout text.
#include "graph/train_pointer.h"

#include <algorithm>
#include <cmath>

#include "base/number_format.h"

namespace tavik {
namespace {

// Shown only when no marker is set, the pointer is off the picture and the train has durations.
constexpr const char* kHowToMeasure =
    "Click: marker   Shift+click: second marker   Esc: clear markers";

std::string Ms(double value) {
  return FormatFixed(value, 2) + " ms";
}

// The state at the tail has run over every duration, so its running time is the whole train's
// length.
double TotalTime(const TrainIndex& index, const TIRTime& record) {
  return index.StateBefore(record.Count).running_time;
}

// The last i in [0, count] for which `at_most(i)` holds, given that it holds
// for 0; a plain halving, well defined even where negative durations make the
// values run backwards (the answer is then one of the places they hold).
template <typename AtMost>
std::int32_t LastHolding(std::int32_t count, const AtMost& at_most) {
  std::int32_t lo = 0;
  std::int32_t hi = count;
  while (lo < hi) {
    // The midpoint rounds up so that `lo = mid` always moves on: with lo 3 and hi 4, mid is 4, and
    // the loop ends with lo 4 or hi 3. Rounding down would give mid 3 and loop forever.
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    if (at_most(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

}  // namespace

TrainPoint PointAtColumn(const TIRTime& record, const TrainIndex& index, double column) {
  const std::int32_t count = record.Count;
  // An empty train, or a column left of the first edge, gives the default point: before the train,
  // duration 0, time 0.
  if (count == 0 || column < static_cast<double>(index.LeftEdge(0))) return {};
  // From the tail's edge rightwards the point lies after the train, on the last duration, at the
  // whole length.
  if (column >= static_cast<double>(index.LeftEdge(count))) {
    return {TrainPoint::Where::kAfter, count - 1, TotalTime(index, record)};
  }
  // The condition holds at 0 because the column is at least LeftEdge(0) here, which LastHolding
  // requires; the search stops at count - 1 so that i + 1 below is still an edge.
  const std::int32_t i = LastHolding(
      count - 1, [&](std::int32_t k) { return static_cast<double>(index.LeftEdge(k)) <= column; });
  const double left = static_cast<double>(index.LeftEdge(i));
  const double width = static_cast<double>(index.LeftEdge(i + 1)) - left;
  const double start = index.StateBefore(i).running_time;
  // A duration drawn with no width (or a negative one) gives its start. Otherwise, with left 100,
  // width 40 and column 110, part is 0.25 and the time is a quarter of the way into the duration.
  const double part = width > 0 ? std::clamp((column - left) / width, 0.0, 1.0) : 0.0;
  return {TrainPoint::Where::kInside, i,
          start + part * record.Times[static_cast<std::size_t>(i)].Time};
}

TrainPoint PointAtDurationStart(const TIRTime& record, const TrainIndex& index,
                                std::int32_t position) {
  if (record.Count == 0) return {};
  // Any position at or past Count gives the end of the train.
  if (position >= record.Count) {
    return {TrainPoint::Where::kAfter, record.Count - 1, TotalTime(index, record)};
  }
  return {TrainPoint::Where::kInside, position, index.StateBefore(position).running_time};
}

double ColumnOfTime(const TIRTime& record, const TrainIndex& index, double time_ms) {
  const std::int32_t count = record.Count;
  // Moments at or before 0 are drawn at the first edge, and those at or past the total at the
  // tail's edge.
  if (count == 0 || time_ms <= 0) return static_cast<double>(index.LeftEdge(0));
  if (time_ms >= TotalTime(index, record)) return static_cast<double>(index.LeftEdge(count));
  const std::int32_t i = LastHolding(
      count - 1, [&](std::int32_t k) { return index.StateBefore(k).running_time <= time_ms; });
  const double left = static_cast<double>(index.LeftEdge(i));
  const double width = static_cast<double>(index.LeftEdge(i + 1)) - left;
  const double length = record.Times[static_cast<std::size_t>(i)].Time;
  // The fraction of duration i that has run by time_ms. With a running time of 20, a length of 10
  // and time_ms 25, part is 0.5, and the column lies halfway across the duration's width.
  const double part = length > 0 ? (time_ms - index.StateBefore(i).running_time) / length : 0.0;
  return left + std::clamp(part, 0.0, 1.0) * width;
}

void Markers::Set(double time_ms, bool second_one) {
  // With no first marker, or both set and a plain click, the click starts again. Otherwise it sets
  // or replaces the second. For example, clicks at 5, 9 and 12 give first 5, then second 9, then
  // first 12 with second cleared.
  if (!first || (second && !second_one)) {
    first = time_ms;
    second.reset();
  } else {
    second = time_ms;
  }
}

std::string PointerReadout(const TIRTime& record, const std::optional<TrainPoint>& pointer,
                           const Markers& markers, std::string_view code) {
  std::string text;
  // Parts are joined by three spaces, with none before the first.
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += "   ";
    text += part;
  };
  // The code is shown only while the pointer is off the picture.
  if (!pointer && record.Count > 0 && !code.empty()) add("Code: " + std::string(code));
  if (pointer && record.Count > 0) {
    switch (pointer->where) {
      case TrainPoint::Where::kBefore:
        add("Before the train");
        break;
      case TrainPoint::Where::kAfter:
        add("After the train, which lasts " + Ms(pointer->time_ms));
        break;
      case TrainPoint::Where::kInside: {
        const auto i = static_cast<std::size_t>(pointer->duration);
        // Durations alternate starting with a mark, so even indices are marks. The number shown
        // counts from 1: index 0 reads "duration 1 of N, mark".
        add("At " + Ms(pointer->time_ms) + ": duration " + std::to_string(i + 1) + " of " +
            std::to_string(record.Count) + ", " + (i % 2 == 0 ? "mark " : "space ") +
            Ms(record.Times[i].Time));
        break;
      }
    }
  }
  if (markers.first && markers.second) {
    // The markers may lie in either order, so the distance is the absolute difference.
    add("Markers " + FormatFixed(*markers.first, 2) + " to " + Ms(*markers.second) + ": " +
        Ms(std::abs(*markers.second - *markers.first)) + " apart");
  } else if (markers.first) {
    add("Marker " + Ms(*markers.first));
  }
  if (!markers.first && !pointer && record.Count > 0) add(kHowToMeasure);
  return text;
}

}  // namespace tavik
