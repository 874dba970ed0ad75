// The recogniser's inner parts: one matcher per family of protocols, each
// trying to read one frame from a given mark, and the timing helpers they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

// The families. Each returns the frame starting with the mark at `at`, or nothing.
[[nodiscard]] std::optional<Frame> MatchPulseDistance(Durations d, std::size_t at,
                                                      const Context& context);
[[nodiscard]] std::optional<Frame> MatchSony(Durations d, std::size_t at);
[[nodiscard]] std::optional<Frame> MatchRc5(Durations d, std::size_t at);
[[nodiscard]] std::optional<Frame> MatchRc6(Durations d, std::size_t at);
[[nodiscard]] std::optional<Frame> MatchRcMm(Durations d, std::size_t at);
[[nodiscard]] std::optional<Frame> MatchXmp(Durations d, std::size_t at);
[[nodiscard]] std::optional<Frame> MatchMcir2(Durations d, std::size_t at);

}  // namespace tavik::recognise
