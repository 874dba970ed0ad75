// The frame walk of the recogniser and the timing helpers its matchers share.
#include "decode/protocol_recogniser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "decode/code_matchers.h"

namespace tavik {
namespace recognise {
namespace {

// Receivers stretch marks by up to 150 µs and clocks run up to 10 % off; a
// leader that needs more than this is some other protocol's.
constexpr double kLowestScale = 0.8;
constexpr double kHighestScale = 1.2;
constexpr double kMostShortenedMark = -250;
constexpr double kMostStretchedMark = 400;
// A period's own jitter, over what the clock explains.
constexpr double kPeriodTolerance = 0.08;
constexpr double kPeriodJitterUs = 100;

}  // namespace

std::optional<Distortion> MatchLeader(Durations d, std::size_t at, double mark, double space) {
  if (at + 1 >= d.size()) return std::nullopt;
  const double measured_mark = d[at];
  const double scale = (measured_mark + d[at + 1]) / (mark + space);
  if (scale < kLowestScale || scale > kHighestScale) return std::nullopt;
  // Mark and space together keep the clock; their split shows the stretch.
  const double shift = measured_mark - scale * mark;
  if (shift < kMostShortenedMark || shift > kMostStretchedMark) return std::nullopt;
  return Distortion{scale, shift};
}

bool PeriodsFit(Durations d, std::size_t at, std::uint64_t bits, int count, double zero, double one,
                double margin) {
  const auto nominal = [&](int k) { return (bits >> k) & 1 ? one : zero; };
  const auto period = [&](int k) { return static_cast<double>(d[at + 2 * k]) + d[at + 2 * k + 1]; };
  double total = 0;
  double total_nominal = 0;
  for (int k = 0; k < count; ++k) {
    total += period(k);
    total_nominal += nominal(k);
  }
  if (count == 0) return true;
  const double scale = total / total_nominal;
  if (scale < kLowestScale || scale > kHighestScale) return false;
  for (int k = 0; k < count; ++k) {
    const double expected = scale * nominal(k);
    const double tolerance = std::max(kPeriodTolerance * expected + kPeriodJitterUs, margin);
    if (std::abs(period(k) - expected) > tolerance) {
      return false;
    }
  }
  return true;
}

bool EndsFrame(Durations d, std::size_t at, double min_gap, double scale) {
  // The end of the input ends a frame whatever its last space: a cut capture,
  // or a frame whose last half-bit is a space, ends that way.
  return at + 1 >= d.size() || d[at] >= min_gap * scale;
}

std::uint32_t LsbFirst(std::uint64_t bits, int first, int count) {
  return static_cast<std::uint32_t>((bits >> first) & ((std::uint64_t{1} << count) - 1));
}

std::uint32_t MsbFirst(std::uint64_t bits, int first, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) value = (value << 1) | ((bits >> (first + k)) & 1);
  return value;
}

}  // namespace recognise

namespace {

using recognise::Context;
using recognise::Durations;
using recognise::Frame;

// After a frame no protocol fits, the search goes on after the next space at
// least this long: longer than any space inside a frame of these protocols
// (but the 13.8 ms between XMP's halves, a second half alone being no frame),
// so a later frame is never read from the middle of an unknown one.
constexpr std::int32_t kFrameGapUs = 6000;

std::optional<Frame> MatchAny(Durations d, std::size_t at, const Context& context) {
  if (auto frame = recognise::MatchPulseDistance(d, at, context)) return frame;
  if (auto frame = recognise::MatchSony(d, at)) return frame;
  if (auto frame = recognise::MatchRc6(d, at)) return frame;
  if (auto frame = recognise::MatchRc5(d, at)) return frame;
  if (auto frame = recognise::MatchMcir2(d, at)) return frame;
  if (auto frame = recognise::MatchRcMm(d, at)) return frame;
  return recognise::MatchXmp(d, at);
}

// Rounded half up, as std::round does for the positive values kept, without
// its call into the maths library for each of a capture's durations.
std::int32_t ClampedMicroseconds(double ms) {
  const double us = ms * 1000 + 0.5;
  if (!(us >= 1)) return 0;  // negative and NaN alike: fits no protocol
  constexpr double kLongest = std::numeric_limits<std::int32_t>::max();
  return us >= kLongest ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(us);
}

}  // namespace

std::vector<IrCode> RecogniseCodes(std::span<const std::int32_t> durations_us) {
  std::vector<IrCode> codes;
  const std::size_t n = durations_us.size();
  std::optional<IrCode> previous;  // the frame that ended right before `at`
  std::size_t at = 0;
  while (at < n) {
    const Context context{previous ? &*previous : nullptr};
    if (auto frame = MatchAny(durations_us, at, context)) {
      frame->code.start = at;
      codes.push_back(frame->code);
      previous = frame->code;
      at = frame->end + 1;
      continue;
    }
    previous.reset();
    std::size_t gap = at + 1;
    while (gap < n && durations_us[gap] < kFrameGapUs) gap += 2;
    at = gap + 1;
  }
  return codes;
}

std::vector<IrCode> RecogniseCodes(const TIRTime& record) {
  std::vector<std::int32_t> us;
  us.reserve(record.Times.size());
  for (const TIRTimeItem& item : record.Times) us.push_back(ClampedMicroseconds(item.Time));
  return RecogniseCodes(us);
}

}  // namespace tavik
