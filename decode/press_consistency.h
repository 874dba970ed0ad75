// Several presses of one key checked against each other: the code and bits
// their key frames read, the spread of each duration, and the presses that
// stand out from what most of them read.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "decode/capture_compare.h"

namespace tavik {

struct DurationSpread {
  double min_ms = 0;
  double max_ms = 0;
  double mean_ms = 0;
};

struct PressOutlier {
  std::size_t press = 0;             // its index among the presses
  std::optional<std::size_t> place;  // the duration or bit it concerns, if one
  std::string what;                  // "reads nec:0x49 where most read nec:0x48"
};

struct PressConsistency {
  std::string code;  // the code most presses' key frame is named, empty when none is named
  std::string bits;  // the bits most presses' key frame reads
  bool same_code = true;
  bool same_bits = true;
  // Per duration of the key frame, over the presses whose frame is as long as most.
  std::vector<DurationSpread> spread;
  std::vector<PressOutlier> outliers;  // press by press, in order
};

// A press's key frame is its first: the one a held key's repeats follow. A
// duration further than `tolerance_ms` from its place's median is an outlier.
// Linear in the presses' lengths.
[[nodiscard]] PressConsistency CheckPresses(std::span<const DecodedCapture> presses,
                                            double tolerance_ms = kDurationToleranceMs);

}  // namespace tavik
