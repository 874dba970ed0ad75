// Port-name mapping.
#include "serial/port_name.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"

namespace tavik {

std::string DevicePathForPortName(std::string_view name) {
  std::string_view rest = name;
  if (rest.starts_with(R"(\\.\)")) rest.remove_prefix(4);
  if (!StartsWithIgnoreCaseAscii(rest, "COM")) return std::string(name);
  rest.remove_prefix(3);
  if (rest.empty() || rest.size() > 6 ||
      !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::string(name);
  }
  int number = 0;
  for (const char digit : rest) number = number * 10 + (digit - '0');
  if (number < 1) return std::string(name);
  return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace tavik
