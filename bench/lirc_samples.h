// A second of samples from a receiver delivering 1,000 trains a second (far
// beyond any remote): frames of four protocols in turn, each as a receiver
// gives it, marks and spaces, then the timeout that ends the capture.
#pragma once

#include <linux/lirc.h>

#include <cstdint>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"

namespace tavik {

inline constexpr int kTrainsPerSecond = 1000;

inline std::vector<std::uint32_t> ASecondOfSamples() {
  const char* codes[] = {"nec:0x1234", "rc6_mce:0x800f0410", "sony12:0x10015", "rc5:0x1e01"};
  std::vector<std::uint32_t> samples;
  for (int t = 0; t < kTrainsPerSecond; ++t) {
    const std::vector<std::int32_t> train = EncodeFrame(*ParseCode(codes[t % 4]).code);
    for (std::size_t i = 0; i < train.size(); ++i) {
      const auto us = static_cast<std::uint32_t>(train[i]);
      samples.push_back(i % 2 == 0 ? LIRC_PULSE(us) : LIRC_SPACE(us));
    }
    samples.push_back(LIRC_TIMEOUT(100000));
  }
  return samples;
}

}  // namespace tavik
