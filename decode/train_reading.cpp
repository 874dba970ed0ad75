// Shared by the readers of other tools' formats: refusals and trains.
#include "decode/train_reading.h"

#include <algorithm>

#include "base/text.h"

namespace tavik {

TrainsReading ExpectedAt(std::size_t line, std::string_view expected, std::string_view found) {
  constexpr std::size_t kMostQuoted = 40;
  TrainsReading reading;
  reading.error = "line " + std::to_string(line) + ": expected " + std::string(expected);
  if (!found.empty()) {
    reading.error += ", not '" + EscapeControls(ElideText(found, kMostQuoted)) + "'";
  }
  return reading;
}

std::size_t LineOf(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(std::count(
                 text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

PulseTrain TrainOf(const std::vector<std::int64_t>& signed_us) {
  PulseTrain train;
  train.durations_us.reserve(signed_us.size());
  bool last_mark = false;
  for (const std::int64_t value : signed_us) {
    if (value == 0) continue;
    const bool mark = value > 0;
    const std::int64_t length = mark ? value : -value;
    if (train.durations_us.empty() && !mark) continue;
    if (!train.durations_us.empty() && mark == last_mark) {
      train.durations_us.back() += length;
    } else {
      train.durations_us.push_back(length);
    }
    last_mark = mark;
  }
  if (!train.durations_us.empty() && !last_mark) {
    train.gap_after_us = train.durations_us.back();
    train.durations_us.pop_back();
  }
  return train;
}

}  // namespace tavik
