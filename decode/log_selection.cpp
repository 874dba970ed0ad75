// Turning a log selection back into plain lines.
#include "decode/log_selection.h"

#include "base/text.h"

namespace tavik {

namespace {

// U+2029 and U+2028 in UTF-8 share their first two bytes.
constexpr std::string_view kSeparatorLead = "\xE2\x80";
constexpr char kParagraphSeparatorLast = '\xA9';
constexpr char kLineSeparatorLast = '\xA8';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReceivePrefix = "R: ";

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

std::string PlainTimerData(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string plain;
  plain.reserve(text.size());
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    if (const std::string_view body = TrimLeftView(line); body.starts_with(kReceivePrefix)) {
      if (!plain.empty() && plain.back() == '\n') plain.back() = ' ';
      line = body.substr(kReceivePrefix.size());
    }
    plain += line;
    if (end == text.size()) break;
    plain += '\n';
    begin = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return plain;
}

}  // namespace tavik
