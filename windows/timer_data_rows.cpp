// Splitting the timer data into rows and joining it back.
#include "windows/timer_data_rows.h"

#include "base/text.h"
#include "windows/memo_rows.h"

namespace tavik {
namespace {

// Whether the line read so far is a comment: its first character that is no
// blank is "#".
class CommentLine {
 public:
  void Take(char c) {
    if (c == '\n' || c == '\r') {
      started_ = false;
      comment_ = false;
    } else if (!started_ && !IsBlankOrControl(c)) {
      started_ = true;
      comment_ = c == '#';
    }
  }
  [[nodiscard]] bool comment() const { return comment_; }

 private:
  bool started_ = false;
  bool comment_ = false;
};

// A token a row may start with: not a comment's "#", and not the "R: " of a
// log line, which must stay at the start of its line to be read as a prefix.
bool StartsToken(std::string_view text, std::size_t at) {
  return !IsBlankOrControl(text[at]) && text[at] != '#' && !text.substr(at).starts_with("R: ");
}

}  // namespace

std::string SplitTimerDataRows(std::string_view text, std::size_t row_chars) {
  RowSplitter rows(text, row_chars);
  CommentLine line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    line.Take(text[at]);
    const bool token_after_blank = at > 0 && text[at - 1] == ' ' && StartsToken(text, at);
    rows.Take(at, token_after_blank && !line.comment());
  }
  return rows.Finish();
}

std::string JoinTimerDataRows(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  CommentLine line;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (const std::size_t mark = RowBreakMarkLength(text, at); mark > 0) {
      at += mark - 1;
      continue;
    }
    const char c = text[at];
    const bool row_break = c == '\n' && !line.comment() && !joined.empty() &&
                           joined.back() == ' ' && at + 1 < text.size() &&
                           StartsToken(text, at + 1);
    if (row_break) continue;
    line.Take(c);
    joined += c;
  }
  return joined;
}

}  // namespace tavik
