// Presses of one key checked against each other, in words: what most presses
// read, whether every press agrees, the widest spreads, and the whole check as
// plain text for the clipboard.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "decode/press_consistency.h"

namespace tavik {

inline constexpr std::size_t kWidestSpreadsShown = 3;

struct PressCheckLayout {
  std::string summary;  // "3 presses; 1 stands out: press 2"
  std::string code;     // "nec:0x48 (every press)", "nec:0x48 (2 of 3 presses)", "none named"
  std::string bits;     // the majority bits, a space between bytes
  std::string widest;   // "duration 5: 0.45 ms, duration 2: 0.12 ms"
  std::vector<bool> stands_out;     // per press: it has an outlier
  std::vector<bool> spread_marked;  // per duration place: wider than the tolerance
};

// `names` has one name per press. Linear in the presses and the key frame's durations.
[[nodiscard]] PressCheckLayout LayOutPressCheck(std::span<const std::string> names,
                                                const PressConsistency& check,
                                                double tolerance_ms = kDurationToleranceMs);

// "00000000 11111111": the bits a space between bytes.
[[nodiscard]] std::string GroupedBits(const std::string& bits);

// A duration's spread as cells: its place, min, mean, max and max - min.
[[nodiscard]] std::vector<std::string> SpreadRowCells(const PressConsistency& check,
                                                      std::size_t place);

// An outlier as cells: the press's name, the place or "-", what stands out.
[[nodiscard]] std::vector<std::string> OutlierRowCells(std::span<const std::string> names,
                                                       const PressOutlier& outlier);

// The whole check as plain text: the summary, the spread, the outliers.
[[nodiscard]] std::string PressCheckText(std::span<const std::string> names,
                                         const PressConsistency& check,
                                         const PressCheckLayout& layout);

}  // namespace tavik
