// Cutting a decoded record into frames.
#include "decode/ir_frames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/message_pattern.h"
#include "base/number_format.h"

namespace tavik {
namespace {

constexpr double kLargestUs = std::numeric_limits<std::int32_t>::max();
constexpr double kSmallestDefaultGapMs = 10.0;
constexpr std::int64_t kLongestDefaultGapUs = 100000;  // the silence that ends a train

bool IsStopSpace(const TIRTime& record, std::size_t index) {
  return index % 2 == 1 && record.Times[index].Kind == kKindStop;
}

}  // namespace

std::optional<std::int64_t> ToMicroseconds(double ms) {
  const double us = ms * 1000.0;
  if (!std::isfinite(us) || us < 0 || us > kLargestUs) return std::nullopt;
  return std::llround(us);
}

std::string CheckDurations(const TIRTime& record) {
  for (std::size_t i = 0; i < record.Times.size(); ++i) {
    if (!ToMicroseconds(record.Times[i].Time)) {
      return FillPattern("Position %d: %s ms is not a duration that can be exported",
                         {std::to_string(i), FormatRoundTrip(record.Times[i].Time)});
    }
  }
  return {};
}

IrFrames SplitFrames(const TIRTime& record) {
  IrFrames result;
  result.error = CheckDurations(record);
  if (!result.error.empty()) return result;
  IrFrame frame;
  for (std::size_t i = 0; i < record.Times.size(); ++i) {
    const std::int64_t us = *ToMicroseconds(record.Times[i].Time);
    const bool last = i + 1 == record.Times.size();
    if (IsStopSpace(record, i) || (last && i % 2 == 1)) {
      if (frame.durations_us.empty()) continue;  // a gap with no frame before it
      frame.gap_us = us;
      result.frames.push_back(std::move(frame));
      frame = IrFrame{};
    } else {
      frame.durations_us.push_back(us);
    }
  }
  if (!frame.durations_us.empty()) result.frames.push_back(std::move(frame));
  return result;
}

std::int64_t FrameLengthUs(const IrFrame& frame) {
  std::int64_t total = 0;
  for (const std::int64_t us : frame.durations_us) total += us;
  return total;
}

std::int64_t ShortestGapUs(const TIRTime& record) {
  const double floor_ms = std::max(kSmallestDefaultGapMs, record.Threshold);
  return std::min(kLongestDefaultGapUs, ToMicroseconds(floor_ms).value_or(kLongestDefaultGapUs));
}

std::int64_t GapOrDefaultUs(const IrFrame& frame, const TIRTime& record) {
  if (frame.gap_us) return *frame.gap_us;
  return std::clamp(FrameLengthUs(frame), ShortestGapUs(record), kLongestDefaultGapUs);
}

}  // namespace tavik
