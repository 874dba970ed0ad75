// Splitting a text into rows.
#include "windows/memo_rows.h"

#include <algorithm>

namespace tavik {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::size_t RowBreakMarkLength(std::string_view text, std::size_t at) {
  if (text.substr(at, kRowBreakMark.size()) != kRowBreakMark) return 0;
  const std::size_t after = at + kRowBreakMark.size();
  return after < text.size() && text[after] == '\n' ? kRowBreakMark.size() + 1
                                                    : kRowBreakMark.size();
}

RowSplitter::RowSplitter(std::string_view text, std::size_t row_chars)
    : text_(text), row_chars_(std::max<std::size_t>(row_chars, 1)), break_at_(kNone) {
  rows_.reserve(text.size() + text.size() / 16);
}

void RowSplitter::Take(std::size_t at, bool may_break) {
  const char c = text_[at];
  if (c == '\n' || c == '\r') {
    rows_.append(text_.substr(row_begin_, at + 1 - row_begin_));
    row_begin_ = at + 1;
    chars_ = 0;
    break_at_ = kNone;
    return;
  }
  if (IsContinuationByte(c)) return;
  if (may_break && at > row_begin_) {
    break_at_ = at;
    chars_before_break_ = chars_;
  }
  if (chars_ == row_chars_) {
    if (break_at_ != kNone) {
      rows_.append(text_.substr(row_begin_, break_at_ - row_begin_));
      chars_ -= chars_before_break_;
      row_begin_ = break_at_;
    } else {
      rows_.append(text_.substr(row_begin_, at - row_begin_));
      rows_ += kRowBreakMark;
      chars_ = 0;
      row_begin_ = at;
    }
    rows_ += '\n';
    break_at_ = kNone;
  }
  ++chars_;
}

std::string RowSplitter::Finish() {
  rows_.append(text_.substr(row_begin_));
  row_begin_ = text_.size();
  return std::move(rows_);
}

}  // namespace tavik
