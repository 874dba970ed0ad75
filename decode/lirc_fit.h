// Fitting a LIRC remote to captured keys: the timing and flags LIRC needs and
// each key's bits in the order LIRC sends them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/lircd_remote.h"

namespace tavik {

// One key as captured, in whole microseconds.
struct CapturedKey {
  std::string name;                        // as LIRC will read it
  std::vector<std::int64_t> frame;         // its first full frame, mark first
  std::vector<std::int64_t> repeat_frame;  // a repeat frame of its own after it, or empty
  std::optional<std::int64_t> period_us;   // from the first frame's start to the next's
  std::int64_t shortest_gap_us = 0;        // the least silence that still ends a frame
  std::optional<IrCode> code;              // its first recognised code
};

// How a remote's keys are written: SPACE_ENC for codes with a mark and a space
// a bit (the NEC family, Sony, JVC... and the unrecognised), RC5 and RC6 for
// those protocols.
enum class LircShape { kSpace, kRc5, kRc6 };

[[nodiscard]] LircShape ShapeOf(const std::optional<IrCode>& code);
[[nodiscard]] const char* ShapeName(LircShape shape);

struct FittedRemote {
  LircdRemote remote;             // timing, flags and masks; every bit in `bits`, no codes
  std::vector<std::string> bits;  // each key's bits as captured ('0'/'1'), in send order
  std::string why_not;            // set when the keys do not fit the shape
};

// All keys in one remote of `shape`, timed from their captures.
[[nodiscard]] FittedRemote FitRemote(LircShape shape, const std::vector<CapturedKey>& keys);

}  // namespace tavik
