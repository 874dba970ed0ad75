// Trimming and ASCII case helpers.
#include "base/text.h"

#include <algorithm>

namespace tavik {

std::string Trim(std::string_view text) {
  return std::string(TrimView(text));
}

std::string TrimRight(std::string_view text) {
  return std::string(TrimRightView(text));
}

std::string ElideText(std::string_view text, std::size_t most) {
  // Up to three continuation bytes (10xxxxxx) belong to the character before
  // them; any further one counts on its own, so bytes that are not UTF-8 are
  // cut too.
  std::size_t characters = 0;
  int continuation = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    continuation = continues ? continuation + 1 : 0;
    if ((!continues || continuation > 3) && characters++ == most) {
      return std::string(text.substr(0, i)) + "...";
    }
    if (continuation > 3) continuation = 0;
  }
  return std::string(text);
}

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A C1 code is U+0080 to U+009F: C2 80 to C2 9F in UTF-8.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      shown += "\\u00";
      shown += kHex[next >> 4];
      shown += kHex[next & 0xF];
      ++i;
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kByteOrderMark.size()) == kByteOrderMark
             ? text.substr(kByteOrderMark.size())
             : text;
}

TextLine LineEnds::LineAt(std::size_t from) {
  constexpr std::size_t npos = std::string_view::npos;
  if (!searched_ || (lf_ != npos && lf_ < from)) lf_ = text_.find('\n', from);
  if (!searched_ || (cr_ != npos && cr_ < from)) cr_ = text_.find('\r', from);
  searched_ = true;
  const std::size_t end = std::min(lf_, cr_);
  if (end == npos) return {text_.substr(from), text_.size() + 1};
  const bool cr_lf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
  return {text_.substr(from, end - from), end + (cr_lf ? 2 : 1)};
}

std::string ToUpperAscii(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
  return result;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperAscii(x) == UpperAscii(y);
         });
}

bool StartsWithIgnoreCaseAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoreCaseAscii(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCaseAscii(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoreCaseAscii(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace tavik
