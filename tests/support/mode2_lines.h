// Durations in microseconds, mark first, as LIRC mode2 "pulse" and "space" lines.
#pragma once

#include <string>

namespace tavik::testing {

template <typename Durations>
std::string ModeTwoLines(const Durations& train) {
  std::string text;
  for (std::size_t i = 0; i < train.size(); ++i) {
    text += (i % 2 == 0 ? "pulse " : "space ") + std::to_string(train[i]) + "\n";
  }
  return text;
}

}  // namespace tavik::testing
