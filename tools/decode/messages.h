// What tavik-decode says on standard error.
#pragma once

#include <iosfwd>
#include <string_view>

namespace tavik::cli {

// The exit statuses: clean, after a message, bad usage or an unreadable input.
inline constexpr int kExitClean = 0;
inline constexpr int kExitMessages = 1;
inline constexpr int kExitUsage = 2;

// "tavik-decode: " and the text, on a line of its own. The text may quote an
// input's name or contents, so its control characters are shown escaped.
void WriteMessage(std::ostream& messages, std::string_view text);

}  // namespace tavik::cli
