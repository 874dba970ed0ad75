// The durations text as the result memo shows it: broken into short lines, so
// that a text widget never holds one line of a whole capture (laying out such a
// line again costs seconds per keystroke), and joined back when it is read.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Durations per shown line: four mark and space pairs fill one row of the memo.
inline constexpr int kDurationsPerLine = 8;

// A line break before every `per_line`-th item letter ("\" or "/") after the
// first; nothing else changes.
[[nodiscard]] std::string SplitDurationsLines(std::string_view text,
                                              int per_line = kDurationsPerLine);

// Every line break ("\n", or "\r\n") that stands right before an item letter
// removed. The reader skips such breaks anyway, so this changes no analysis;
// it gives back the one line that was split.
[[nodiscard]] std::string JoinDurationsLines(std::string_view text);

}  // namespace tavik
