// Trimming and ASCII case helpers.
#include "base/text.h"

#include <algorithm>

namespace tavik {

std::string_view TrimLeftView(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlankOrControl(text[start])) ++start;
  return text.substr(start);
}

std::string_view TrimRightView(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string_view TrimView(std::string_view text) {
  return TrimRightView(TrimLeftView(text));
}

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
