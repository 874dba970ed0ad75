// Splitting the durations text into short lines and joining it back.
#include "decode/durations_lines.h"

namespace tavik {

namespace {

bool IsItemLetter(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

std::string SplitDurationsLines(std::string_view text, int per_line) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  int items = 0;
  for (const char c : text) {
    if (IsItemLetter(c) && items++ > 0 && per_line > 0 && (items - 1) % per_line == 0) {
      lines += '\n';
    }
    lines += c;
  }
  return lines;
}

std::string JoinDurationsLines(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    const std::size_t after = at + (crlf ? 2 : 1);
    const bool break_before_item =
        (text[at] == '\n' || crlf) && after < text.size() && IsItemLetter(text[after]);
    if (break_before_item) {
      at = after - 1;
    } else {
      line += text[at];
    }
  }
  return line;
}

}  // namespace tavik
