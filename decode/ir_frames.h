// A decoded record cut into its frames, in whole microseconds, for the exporters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_time.h"

namespace tavik {

struct IrFrame {
  std::vector<std::int64_t> durations_us;  // from a mark to a mark
  std::optional<std::int64_t> gap_us;      // the space after it, when the record holds one
};

struct IrFrames {
  std::vector<IrFrame> frames;
  std::string error;  // set, with no frames, when a duration cannot be written
};

// A duration in whole microseconds (halves away from zero); nullopt for one
// that is negative, not finite or longer than a 32-bit count of microseconds.
[[nodiscard]] std::optional<std::int64_t> ToMicroseconds(double ms);

// "Position <n>: <ms> ms is not a duration that can be exported", or empty when
// every duration of the record converts.
[[nodiscard]] std::string CheckDurations(const TIRTime& record);

// Frames end at each space the decoder classed as a stop (the gap after a frame);
// a record without one is a single frame. A trailing space becomes the last gap.
[[nodiscard]] IrFrames SplitFrames(const TIRTime& record);

[[nodiscard]] std::int64_t FrameLengthUs(const IrFrame& frame);

// The shortest silence that still shows a receiver where a frame ends: the
// record's stop threshold, at least 10 ms, at most the 100 ms that end a train.
[[nodiscard]] std::int64_t ShortestGapUs(const TIRTime& record);

// The gap after `frame`, or when none was captured one as long as the frame
// itself, at least ShortestGapUs and at most the 100 ms that end a train.
[[nodiscard]] std::int64_t GapOrDefaultUs(const IrFrame& frame, const TIRTime& record);

}  // namespace tavik
