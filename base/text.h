// Small text helpers shared by every subsystem: trimming and ASCII case rules.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// "Trimming" removes every character of code 32 or less, as the log and the
// readers expect; it is deliberately not Unicode-aware.
[[nodiscard]] constexpr bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

[[nodiscard]] std::string_view TrimView(std::string_view text);
[[nodiscard]] std::string_view TrimLeftView(std::string_view text);
[[nodiscard]] std::string_view TrimRightView(std::string_view text);
[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string TrimRight(std::string_view text);

// The text itself when it has at most `most` characters, else its first `most`
// characters followed by "...", so a message never repeats a huge bad input.
// Characters are counted as UTF-8, so none is cut in half.
[[nodiscard]] std::string ElideText(std::string_view text, std::size_t most);

[[nodiscard]] constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
[[nodiscard]] std::string ToUpperAscii(std::string_view text);
[[nodiscard]] bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix);
[[nodiscard]] bool EndsWithIgnoreCaseAscii(std::string_view text, std::string_view suffix);

}  // namespace tavik
