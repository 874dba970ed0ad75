// Captures compared, laid out as text: per frame the bits and bytes of each
// capture in rows aligned under each other with a marker row under the places
// that differ, and the durations aligned index by index. The windows show it
// and copy it; a screen reader gets the places in words.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "decode/capture_compare.h"

namespace tavik {

// Characters of one line that differ between the captures.
struct MarkedSpan {
  std::size_t line = 0;
  std::size_t column = 0;  // in characters (code points), not bytes
  std::size_t length = 0;
};

struct ComparedDurationRow {
  std::size_t frame = 0;                  // index among the frames
  std::size_t place = 0;                  // index of the duration in its frame
  std::vector<std::optional<double>> ms;  // per capture; none where it lacks the duration
  bool differs = false;
};

struct ComparisonLayout {
  // "2 captures; frame 1: bit 17 differs; 1 duration differs".
  std::string summary;
  // Every differing bit place in words: "frame 1: bits 17, 18, 40-47", or "none".
  std::string differing_bits;
  std::vector<std::string> bit_lines;
  std::vector<MarkedSpan> bit_marks;
  std::vector<ComparedDurationRow> durations;
};

// `names` has one name per capture. Linear in the captures' bits and durations.
[[nodiscard]] ComparisonLayout LayOutComparison(std::span<const std::string> names,
                                                std::span<const DecodedCapture> captures,
                                                const Comparison& comparison);

// A duration as the Decode Line window writes it: "\9.00" a mark, "/4.50" a space.
[[nodiscard]] std::string DurationCell(double ms, std::size_t place);

// A duration row's cells: its frame (from 1), its place, each capture's duration or "-".
[[nodiscard]] std::vector<std::string> DurationRowCells(const ComparedDurationRow& row);

// "17, 18, 40-47": runs of three or more places as ranges.
[[nodiscard]] std::string PlacesText(const std::vector<bool>& marked);

// The whole comparison as plain text: the summary, the bits, the durations.
[[nodiscard]] std::string ComparisonText(std::span<const std::string> names,
                                         const ComparisonLayout& layout);

}  // namespace tavik
