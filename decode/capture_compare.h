// Captures side by side: their frames' bits and bytes and their durations,
// place by place, with the places where they differ marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decode/frame_decoding.h"
#include "decode/ir_time.h"

namespace tavik {

// The decoder's own tolerance: durations closer than this are the same duration.
inline constexpr double kDurationToleranceMs = 0.1;

// A capture's durations (ms) and its frames decoded one by one.
struct DecodedCapture {
  std::vector<double> durations_ms;
  std::vector<FrameBits> frames;
};

// `record`, which Decode has analysed, as a capture to compare.
[[nodiscard]] DecodedCapture DecodeCapture(const TIRTime& record);

// The n-th frame of every capture, place by place. A capture without the
// frame, or with fewer bits or durations there, differs at every place it lacks.
struct FrameComparison {
  std::vector<bool> bit_differs;           // per bit place, as long as the longest frame
  std::vector<std::uint8_t> byte_differs;  // per byte, the differing bits, first bit highest
  std::vector<bool> duration_differs;      // per duration of the frame: apart beyond the tolerance
  std::size_t differing_bits = 0;
  std::size_t differing_durations = 0;
};

struct Comparison {
  std::vector<FrameComparison> frames;  // as many as the capture with the most frames
  std::size_t differing_bits = 0;
  std::size_t differing_durations = 0;
};

// Linear in the captures' lengths; fewer than two captures differ nowhere.
[[nodiscard]] Comparison Compare(std::span<const DecodedCapture> captures,
                                 double tolerance_ms = kDurationToleranceMs);

}  // namespace tavik
