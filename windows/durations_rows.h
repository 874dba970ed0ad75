// The durations text as the result memo shows it: in rows that break only
// between items (see memo_rows.h), joined back when it is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A line break before an item letter ("\" or "/") wherever the next item would
// make the row longer than `row_chars`; an item longer than a row is broken
// with a row break mark. Nothing else changes.
[[nodiscard]] std::string SplitDurationsRows(std::string_view text, std::size_t row_chars);

// Every line break ("\n", or "\r\n") that stands right before an item letter
// removed, and every row break mark with the line break behind it. The reader
// skips such breaks anyway, so this changes no analysis; it gives back the one
// line that was split.
[[nodiscard]] std::string JoinDurationsRows(std::string_view text);

}  // namespace tavik
