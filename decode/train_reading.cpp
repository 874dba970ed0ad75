// Shared by the readers of other tools' formats: refusals and trains.
#include "decode/train_reading.h"

#include <algorithm>

#include "base/text.h"

namespace tavik {

bool PlainLines::Next(std::string_view& line) {
  if (at_ > text_.size() || (at_ == text_.size() && number_ > 0)) return false;
  const std::size_t end = std::min(text_.find('\n', at_), text_.size());
  line = text_.substr(at_, end - at_);
  at_ = end + 1;
  ++number_;
  return true;
}

bool PlainLines::NextData(std::string_view& line) {
  while (Next(line)) {
    line = TrimView(line);
    if (!line.empty() && line.front() != '#') return true;
  }
  return false;
}

std::string_view FirstDataLine(std::string_view text, std::string_view comment_marks) {
  constexpr std::size_t kMostLinesLookedAt = 64;
  constexpr std::size_t kMostBytesLookedAt = 4096;
  PlainLines lines(text.substr(0, kMostBytesLookedAt));
  std::string_view line;
  while (lines.number() < kMostLinesLookedAt && lines.Next(line)) {
    const std::string_view trimmed = TrimView(line);
    if (trimmed.empty() || comment_marks.find(trimmed.front()) != std::string_view::npos) continue;
    return trimmed;
  }
  return {};
}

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
