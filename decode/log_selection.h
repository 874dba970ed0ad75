// A selection taken from the log, made fit for the timer data memo, and the
// timer data read from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// The selection as UTF-8, as a text widget hands it over: its line breaks are
// U+2029 paragraph separators (U+2028 for a soft break). Returns the text with
// each of them turned back into "\n" and nothing else changed (blanks around it
// stay), or nullopt when only blanks and line breaks were selected.
[[nodiscard]] std::optional<std::string> TimerDataFromSelection(std::string_view selection);

// Timer data as "Calc" reads it, the way tavik-decode reads its input: a UTF-8
// byte-order mark in front is dropped, CR LF and lone CR line ends become "\n",
// and the "R: " prefix of each log line is taken out. A prefixed line joins the
// line before it with a blank, so no count is cut by a line break.
[[nodiscard]] std::string PlainTimerData(std::string_view text);

}  // namespace tavik
