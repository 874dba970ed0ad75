// Comparing captures place by place.
#include "decode/capture_compare.h"

#include <algorithm>

namespace tavik {
namespace {

const FrameBits* FrameOf(const DecodedCapture& capture, std::size_t index) {
  return index < capture.frames.size() ? &capture.frames[index] : nullptr;
}

void CompareBits(std::span<const DecodedCapture> captures, std::size_t index,
                 FrameComparison& out) {
  std::size_t longest = 0;
  for (const DecodedCapture& capture : captures) {
    if (const FrameBits* frame = FrameOf(capture, index))
      longest = std::max(longest, frame->bits.size());
  }
  out.bit_differs.assign(longest, false);
  out.byte_differs.assign((longest + 7) / 8, 0);
  const FrameBits* first = FrameOf(captures.front(), index);
  for (std::size_t place = 0; place < longest; ++place) {
    const char reference = first && place < first->bits.size() ? first->bits[place] : '\0';
    bool differs = reference == '\0';
    for (const DecodedCapture& capture : captures.subspan(1)) {
      if (differs) break;
      const FrameBits* frame = FrameOf(capture, index);
      differs = !frame || place >= frame->bits.size() || frame->bits[place] != reference;
    }
    if (!differs) continue;
    out.bit_differs[place] = true;
    out.byte_differs[place / 8] =
        static_cast<std::uint8_t>(out.byte_differs[place / 8] | 0x80u >> (place % 8));
    ++out.differing_bits;
  }
}

void CompareDurations(std::span<const DecodedCapture> captures, std::size_t index,
                      double tolerance_ms, FrameComparison& out) {
  std::size_t longest = 0;
  for (const DecodedCapture& capture : captures) {
    if (const FrameBits* frame = FrameOf(capture, index)) longest = std::max(longest, frame->count);
  }
  out.duration_differs.assign(longest, false);
  for (std::size_t place = 0; place < longest; ++place) {
    double low = 0;
    double high = 0;
    bool missing = false;
    for (std::size_t c = 0; c < captures.size() && !missing; ++c) {
      const FrameBits* frame = FrameOf(captures[c], index);
      missing = !frame || place >= frame->count;
      if (missing) break;
      const double t = captures[c].durations_ms[frame->first + place];
      low = c == 0 ? t : std::min(low, t);
      high = c == 0 ? t : std::max(high, t);
    }
    if (missing || high - low > tolerance_ms) {
      out.duration_differs[place] = true;
      ++out.differing_durations;
    }
  }
}

}  // namespace

DecodedCapture DecodeCapture(const TIRTime& record) {
  DecodedCapture capture;
  capture.durations_ms.reserve(record.Times.size());
  for (const TIRTimeItem& item : record.Times) capture.durations_ms.push_back(item.Time);
  capture.frames = DecodeFrames(record);
  return capture;
}

Comparison Compare(std::span<const DecodedCapture> captures, double tolerance_ms) {
  Comparison result;
  if (captures.size() < 2) return result;
  std::size_t most = 0;
  for (const DecodedCapture& capture : captures) most = std::max(most, capture.frames.size());
  result.frames.resize(most);
  for (std::size_t index = 0; index < most; ++index) {
    FrameComparison& frame = result.frames[index];
    CompareBits(captures, index, frame);
    CompareDurations(captures, index, tolerance_ms, frame);
    result.differing_bits += frame.differing_bits;
    result.differing_durations += frame.differing_durations;
  }
  return result;
}

}  // namespace tavik
