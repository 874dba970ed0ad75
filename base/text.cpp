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
  // Continuation bytes (10xxxxxx) belong to the character before them.
  const auto starts_character = [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts_character(text[i]) && characters++ == most) {
      return std::string(text.substr(0, i)) + "...";
    }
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
