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

// Inline: the readers trim every item of a long capture.
[[nodiscard]] inline std::string_view TrimLeftView(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlankOrControl(text[start])) ++start;
  return text.substr(start);
}
[[nodiscard]] inline std::string_view TrimRightView(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(0, end);
}
[[nodiscard]] inline std::string_view TrimView(std::string_view text) {
  return TrimRightView(TrimLeftView(text));
}
[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string TrimRight(std::string_view text);

// The text itself when it has at most `most` characters, else its first `most`
// characters followed by "...", so a message never repeats a huge bad input.
// Characters are counted as UTF-8, so none is cut in half.
[[nodiscard]] std::string ElideText(std::string_view text, std::size_t most);

// The text with every control character written as an escape: \t, \n, \r,
// \x1B for the other C0 codes and DEL, \u009B for the C1 codes. A message
// that quotes an input (a file's name or contents) shows it so, and cannot
// move the cursor, retitle or clear the terminal it is printed on.
[[nodiscard]] std::string EscapeControls(std::string_view text);

// A UTF-8 byte-order mark, which some editors put in front of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
[[nodiscard]] std::string_view WithoutByteOrderMark(std::string_view text);

// One line of a text, without its line end, and where the next line starts
// (past the end of the text after the last line).
struct TextLine {
  std::string_view text;
  std::size_t next = 0;
};

// The lines of a text whose lines end in LF, CR LF or a lone CR. Lines are
// asked for at positions that only move forward, and each search for a line end
// goes on from where the last one stopped, so a text of any size and any line
// ends reads in linear time.
class LineEnds {
 public:
  explicit LineEnds(std::string_view text) : text_(text) {}
  // The line that starts at `from`, at most the text's size.
  [[nodiscard]] TextLine LineAt(std::size_t from);

 private:
  std::string_view text_;
  bool searched_ = false;  // nothing is searched before the first line is asked for
  std::size_t lf_ = 0;     // the first LF not before the last line asked for, or npos
  std::size_t cr_ = 0;     // the same for CR
};

[[nodiscard]] constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
[[nodiscard]] std::string ToUpperAscii(std::string_view text);
[[nodiscard]] bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix);
[[nodiscard]] bool EndsWithIgnoreCaseAscii(std::string_view text, std::string_view suffix);

}  // namespace tavik
