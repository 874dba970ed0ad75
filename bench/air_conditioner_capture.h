// A long capture for the comparison benchmarks: air-conditioner frames of 227
// durations, 40 ms apart, cut to `count` durations, one byte of each frame given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "decode/ir_time.h"
#include "support/recording_prompter.h"

namespace tavik::bench {

inline TIRTime AirConditionerCapture(std::size_t count, std::uint8_t fifth_byte) {
  std::vector<double> ms;
  while (ms.size() < count) {
    ms.insert(ms.end(), {3.5, 1.75});
    for (int bit = 0; bit < 112; ++bit) {
      const bool one = (bit / 8 == 5) ? ((fifth_byte >> (7 - bit % 8)) & 1) : bit % 3 == 0;
      ms.insert(ms.end(), {0.43, one ? 1.29 : 0.43});
    }
    ms.insert(ms.end(), {0.43, 40.0});
  }
  ms.resize(count);
  TIRTime record;
  for (const double t : ms) record.Times.push_back({t, kKindUnclassified});
  record.Count = static_cast<std::int32_t>(ms.size());
  return record;
}

inline TIRTime Analysed(TIRTime record) {
  testing::RecordingPrompter prompter;
  Decode(record, prompter);
  return record;
}

}  // namespace tavik::bench
