// Turning a log selection back into plain lines.
#include "decode/log_selection.h"

#include "base/text.h"

namespace tavik {

namespace {

// U+2029 and U+2028 in UTF-8 share their first two bytes.
constexpr std::string_view kSeparatorLead = "\xE2\x80";
constexpr char kParagraphSeparatorLast = '\xA9';
constexpr char kLineSeparatorLast = '\xA8';

}  // namespace

std::optional<std::string> TimerDataFromSelection(std::string_view selection) {
  std::string text;
  text.reserve(selection.size());
  std::size_t at = 0;
  while (at < selection.size()) {
    const bool separator =
        selection.substr(at, 2) == kSeparatorLead && at + 2 < selection.size() &&
        (selection[at + 2] == kParagraphSeparatorLast || selection[at + 2] == kLineSeparatorLast);
    if (separator) {
      text += '\n';
      at += 3;
    } else {
      text += selection[at++];
    }
  }
  if (TrimView(text).empty()) return std::nullopt;
  return text;
}

}  // namespace tavik
