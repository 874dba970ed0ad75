// The timer data as its memo shows it: in rows that break only behind a blank,
// before the next token (see memo_rows.h), joined back when it is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A line break after a blank and before the next token wherever that token
// would make the row longer than `row_chars`; a token longer than a row is
// broken with a row break mark. Comment lines ("#", as mode2 text has them),
// tokens starting with "#" and the "R: " of log lines get no plain break.
// Nothing else changes.
[[nodiscard]] std::string SplitTimerDataRows(std::string_view text, std::size_t row_chars);

// Every line break that stands right behind a blank and before a token (not a
// "#" one, nor "R: ") removed, outside comment lines, and every row break mark with the
// line break behind it. Timer data reads the same either way (a blank ends a
// token, whatever follows it), and so does mode2 text, whose lines may hold
// several items; it gives back the line that was split.
[[nodiscard]] std::string JoinTimerDataRows(std::string_view text);

}  // namespace tavik
