// Sequential filling of message patterns.
#include "base/message_pattern.h"

#include <algorithm>
#include <cctype>

namespace tavik {

std::string FillPattern(std::string_view pattern,
                        std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(pattern.size() + 32);
  auto next = arguments.begin();
  std::size_t i = 0;
  while (i < pattern.size()) {
    // The text up to the next "%" goes over in one piece.
    const std::size_t percent = std::min(pattern.find('%', i), pattern.size());
    result.append(pattern, i, percent - i);
    i = percent;
    if (i == pattern.size()) break;
    if (i + 1 >= pattern.size()) {
      result += '%';
      break;
    }
    if (pattern[i + 1] == '%') {
      result += '%';
      i += 2;
      continue;
    }
    // Flags, width and precision up to the conversion letter.
    std::size_t end = i + 1;
    while (end < pattern.size() && !std::isalpha(static_cast<unsigned char>(pattern[end]))) ++end;
    if (end == pattern.size() || next == arguments.end()) {
      result += pattern.substr(i);
      break;
    }
    result += *next++;
    i = end + 1;
  }
  return result;
}

}  // namespace tavik
