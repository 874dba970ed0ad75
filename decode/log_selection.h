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

}  // namespace tavik
