// Texts as the Decode Line window's memos show them: broken into rows that fit
// the memo, so that a text widget never lays out one huge line (it would lay it
// out again at every keystroke and cursor blink), and joined back when read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A row break the text itself does not have, used only inside a run too long
// for a row (a number or token of thousands of characters): a zero-width space
// before the line feed. Joining takes the mark out, with the line feed behind it.
inline constexpr std::string_view kRowBreakMark = "\xE2\x80\x8B";

// The length of a row break mark at `at`, with the line feed behind it when
// there is one; 0 when no mark stands there.
[[nodiscard]] std::size_t RowBreakMarkLength(std::string_view text, std::size_t at);

// Copies a text into rows of at most `row_chars` characters (UTF-8 sequences
// count as one). A row ends at the last place the caller allowed before it
// overflows, or with a row break mark when the row allowed none. The text's own
// line breaks end rows as they are.
class RowSplitter {
 public:
  RowSplitter(std::string_view text, std::size_t row_chars);

  // Takes text[at] into the rows; `may_break` says a row may end right before
  // it. Call for every position in order.
  void Take(std::size_t at, bool may_break);
  [[nodiscard]] std::string Finish();

 private:
  std::string_view text_;
  std::size_t row_chars_;
  std::string rows_;
  std::size_t row_begin_ = 0;
  std::size_t chars_ = 0;
  std::size_t break_at_;
  std::size_t chars_before_break_ = 0;
};

}  // namespace tavik
