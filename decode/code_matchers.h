// The recogniser's inner parts: one matcher per family of protocols, each
// trying to read one frame from a given mark, and the timing helpers they share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "decode/ir_code.h"

namespace tavik::recognise {

using Durations = std::span<const std::int32_t>;  // microseconds, marks at even indices

struct Frame {
  IrCode code;          // `start` is filled in by the caller
  std::size_t end = 0;  // index of the space after the frame's last mark, or the train's length
};

struct Context {
  const IrCode* previous = nullptr;  // the frame that ended right before this one, when named
};

// What a receiver did to a frame, measured on its leader: durations came out
// `scale` times the nominal ones, marks `shift` µs longer and spaces as much shorter.
struct Distortion {
  double scale = 1;
  double shift = 0;
};

// A leader of about `mark` and `space` µs at `at`, and the distortion it shows.
[[nodiscard]] std::optional<Distortion> MatchLeader(Durations d, std::size_t at, double mark,
                                                    double space);

// True when `at` is the end of the train, its last duration, or a space of at
// least `min_gap` nominal µs.
[[nodiscard]] bool EndsFrame(Durations d, std::size_t at, double min_gap, double scale);

// The periods (mark and space) of `count` bits from the mark at `at`, the
// k-th `one` or `zero` µs long as bit k of `bits` says, each within a few
// per cent of its length at the clock the bits show together, or within
// `margin` µs where that is more: a period no receiver could have made of it,
// from an edge lost or added, fails the frame.
[[nodiscard]] bool PeriodsFit(Durations d, std::size_t at, std::uint64_t bits, int count,
                              double zero, double one, double margin);

// `count` received bits from bit `first` of `bits` (bit k received k-th), as
// a number whose first received bit is its lowest (LSB first) or its highest.
[[nodiscard]] std::uint32_t LsbFirst(std::uint64_t bits, int first, int count);
[[nodiscard]] std::uint32_t MsbFirst(std::uint64_t bits, int first, int count);

// What a frame's first mark, and that mark with the space after it, can
// measure for a matcher to read a frame there at all: its leader's bounds, or
// its bits' for a protocol without a leader. Wider than the matcher's own
// checks, never narrower: the recogniser tries a matcher only where its
// frames can start.
struct FrameStart {
  double shortest_mark = 0;
  double longest_mark = 0;
  double shortest_period = 0;
  double longest_period = 1e12;

  [[nodiscard]] bool Fits(double mark, double period) const {
    return mark >= shortest_mark && mark <= longest_mark && period >= shortest_period &&
           period <= longest_period;
  }
};

// Where MatchLeader can find a leader of `mark` and `space` µs.
[[nodiscard]] FrameStart LeaderStart(double mark, double space);

// A first mark of `shortest` to `longest` µs, followed by any space.
[[nodiscard]] FrameStart MarkStart(double shortest, double longest);

// One way of reading a frame at the mark `at`, and where such frames start.
using MatchFunction = std::optional<Frame> (*)(Durations d, std::size_t at, const Context& context);
struct Matcher {
  MatchFunction match = nullptr;
  std::array<FrameStart, 3> starts{};
  int start_count = 0;

  [[nodiscard]] bool CanStart(double mark, double period) const {
    for (int k = 0; k < start_count; ++k) {
      if (starts[k].Fits(mark, period)) return true;
    }
    return false;
  }
};

// The families' matchers, each list in the order its matchers are tried.
[[nodiscard]] std::vector<Matcher> PulseDistanceMatchers();
[[nodiscard]] std::vector<Matcher> SonyMatchers();
[[nodiscard]] std::vector<Matcher> BiphaseMatchers();
[[nodiscard]] std::vector<Matcher> RcMmMatchers();
[[nodiscard]] std::vector<Matcher> XmpMatchers();

// Every matcher in the order the recogniser tries them: the first that reads
// a frame names it.
[[nodiscard]] const std::vector<Matcher>& AllMatchers();

// The recogniser's frame walk trying every matcher at every frame start, with
// no regard to where their frames can start: what the recogniser must name alike.
[[nodiscard]] std::vector<IrCode> RecogniseTryingEveryMatcher(Durations d);

}  // namespace tavik::recognise
