// Sequential filling of message patterns.
#include "base/message_pattern.h"

#include <cctype>

namespace tavik {

std::string FillPattern(std::string_view pattern,
                        std::initializer_list<std::string_view> arguments) {
  std::string result;
  result.reserve(pattern.size() + 32);
  auto next = arguments.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      result += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      result += '%';
      ++i;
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
    i = end;
  }
  return result;
}

}  // namespace tavik
