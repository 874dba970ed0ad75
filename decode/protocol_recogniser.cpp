// The frame walk of the recogniser and the timing helpers its matchers share.
#include "decode/protocol_recogniser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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
// Floating-point bounds computed two ways may differ in their last bit: a
// frame start is taken this much wider than its matcher's checks.
constexpr double kStartSlackUs = 1;

}  // namespace

FrameStart LeaderStart(double mark, double space) {
  return {kLowestScale * mark + kMostShortenedMark - kStartSlackUs,
          kHighestScale * mark + kMostStretchedMark + kStartSlackUs,
          kLowestScale * (mark + space) - kStartSlackUs,
          kHighestScale * (mark + space) + kStartSlackUs};
}

FrameStart MarkStart(double shortest, double longest) {
  return {shortest - kStartSlackUs, longest + kStartSlackUs};
}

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

// Rounded half up, as std::round does for the positive values kept, without
// its call into the maths library for each of a capture's durations.
std::int32_t ClampedMicroseconds(double ms) {
  const double us = ms * 1000 + 0.5;
  if (!(us >= 1)) return 0;  // negative and NaN alike: fits no protocol
  constexpr double kLongest = std::numeric_limits<std::int32_t>::max();
  return us >= kLongest ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(us);
}

// Which matchers can read a frame that starts with a mark of a given length,
// in buckets of mark lengths: at a frame start only those are tried, in the
// order of AllMatchers, and only where their starts fit the first period too.
class MatcherDispatch {
 public:
  MatcherDispatch() : matchers_(recognise::AllMatchers()) {
    assert(matchers_.size() <= sizeof(Mask) * 8);
    for (std::size_t k = 0; k < matchers_.size(); ++k) {
      const recognise::Matcher& matcher = matchers_[k];
      for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        // The first bucket takes every shorter mark, the last every longer one.
        const double shortest = bucket == 0 ? -kLongest : bucket * kBucketUs;
        const double longest = bucket + 1 == kBuckets ? kLongest : (bucket + 1) * kBucketUs;
        for (int s = 0; s < matcher.start_count; ++s) {
          const recognise::FrameStart& start = matcher.starts[s];
          if (start.shortest_mark < longest && start.longest_mark >= shortest) {
            candidates_[bucket] |= Mask{1} << k;
          }
        }
      }
    }
  }

  std::optional<Frame> Match(Durations d, std::size_t at, const Context& context) const {
    const std::int32_t mark = d[at];
    const std::size_t bucket =
        mark <= 0 ? 0
                  : std::min<std::size_t>(static_cast<std::size_t>(mark) / kBucketUs, kBuckets - 1);
    const double period = static_cast<double>(mark) + (at + 1 < d.size() ? d[at + 1] : 0);
    for (Mask left = candidates_[bucket]; left != 0; left &= left - 1) {
      const recognise::Matcher& matcher = matchers_[std::countr_zero(left)];
      if (!matcher.CanStart(mark, period)) continue;
      if (auto frame = matcher.match(d, at, context)) return frame;
    }
    return std::nullopt;
  }

 private:
  using Mask = std::uint32_t;
  static constexpr std::size_t kBucketUs = 128;
  static constexpr std::size_t kBuckets = 100;  // the last from 12.7 ms on, longer than any leader
  static constexpr double kLongest = std::numeric_limits<double>::max();

  const std::vector<recognise::Matcher>& matchers_;
  std::array<Mask, kBuckets> candidates_{};
};

const MatcherDispatch& Dispatch() {
  static const MatcherDispatch dispatch;
  return dispatch;
}

// Every frame from the start of the train on, each read by `match` at its
// first mark; after a frame none reads, the search goes on after the next gap.
template <typename MatchFrame>
std::vector<IrCode> WalkFrames(Durations durations_us, const MatchFrame& match) {
  std::vector<IrCode> codes;
  const std::size_t n = durations_us.size();
  std::optional<IrCode> previous;  // the frame that ended right before `at`
  std::size_t at = 0;
  while (at < n) {
    const Context context{previous ? &*previous : nullptr};
    if (auto frame = match(durations_us, at, context)) {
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

}  // namespace

namespace recognise {

const std::vector<Matcher>& AllMatchers() {
  static const std::vector<Matcher> all = [] {
    std::vector<Matcher> matchers;
    for (const auto family :
         {PulseDistanceMatchers, SonyMatchers, BiphaseMatchers, RcMmMatchers, XmpMatchers}) {
      const std::vector<Matcher> members = family();
      matchers.insert(matchers.end(), members.begin(), members.end());
    }
    return matchers;
  }();
  return all;
}

std::vector<IrCode> RecogniseTryingEveryMatcher(Durations d) {
  return WalkFrames(d, [](Durations durations, std::size_t at, const Context& context) {
    for (const Matcher& matcher : AllMatchers()) {
      if (auto frame = matcher.match(durations, at, context)) return frame;
    }
    return std::optional<Frame>{};
  });
}

}  // namespace recognise

std::vector<IrCode> RecogniseCodes(std::span<const std::int32_t> durations_us) {
  const MatcherDispatch& dispatch = Dispatch();
  return WalkFrames(durations_us, [&dispatch](Durations d, std::size_t at, const Context& context) {
    return dispatch.Match(d, at, context);
  });
}

std::vector<IrCode> RecogniseCodes(const TIRTime& record) {
  std::vector<std::int32_t> us;
  us.reserve(record.Times.size());
  for (const TIRTimeItem& item : record.Times) us.push_back(ClampedMicroseconds(item.Time));
  return RecogniseCodes(us);
}

}  // namespace tavik
