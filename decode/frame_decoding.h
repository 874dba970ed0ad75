// A train of a frame and its repeats decoded frame by frame: each frame gets
// the table-free decoder's bits and bytes of its own, so the repeats of a held
// key read as what they carry rather than as the tail of one long frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_time.h"

namespace tavik {

// Where a later part of a frame sent in parts begins: an air conditioner's
// long frame, a header and bits, a pause, a second header and more bits.
struct FramePart {
  std::size_t first = 0;  // index of the part's first duration in the record
  std::size_t bit = 0;    // index of its first bit in the frame's bits
};

struct FrameBits {
  std::size_t first = 0;  // index of the frame's first duration in the record
  std::size_t count = 0;  // its durations, from its first mark to its last; the gap is not one
  std::string bits;       // '0' and '1' in the order the decoder read them
  std::vector<std::uint8_t> bytes;     // eight bits each, first bit highest; a short last byte
                                       // keeps its bits at the top, as the decoder's hex does
  std::optional<IrCode> code;          // what the recogniser named the frame, if anything
  std::string error;                   // set when the decoder could not analyse the frame
  std::vector<FramePart> later_parts;  // empty for a frame sent in one piece
};

// The bytes of `bits` ('0'/'1'), eight to a byte, first bit highest.
[[nodiscard]] std::vector<std::uint8_t> PackBits(const std::string& bits);

// Every frame of `record`, which Decode has analysed: the record is cut at the
// spaces the decoder classed as the gap after a frame, and each frame is
// decoded alone. A record without such a space is one frame. Pieces that are
// the parts of one frame (unnamed, a byte or more each, the same leader, bits
// that repeat no earlier part's, a pause under 60 ms and shorter than any gap
// between frames) are kept together as one frame, their bits one after the
// other; a piece that repeats an earlier one, or that the recogniser names,
// starts a frame of its own.
[[nodiscard]] std::vector<FrameBits> DecodeFrames(const TIRTime& record);

}  // namespace tavik
