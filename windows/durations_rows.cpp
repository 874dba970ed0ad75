// Splitting the durations text into rows and joining it back.
#include "windows/durations_rows.h"

#include "windows/memo_rows.h"

namespace tavik {

namespace {

bool IsItemLetter(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

std::string SplitDurationsRows(std::string_view text, std::size_t row_chars) {
  RowSplitter rows(text, row_chars);
  for (std::size_t at = 0; at < text.size(); ++at) rows.Take(at, IsItemLetter(text[at]));
  return rows.Finish();
}

std::string JoinDurationsRows(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (const std::size_t mark = RowBreakMarkLength(text, at); mark > 0) {
      at += mark - 1;
      continue;
    }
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
