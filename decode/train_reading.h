// What the readers of the other IR tools' formats give: named pulse trains in
// microseconds, or the first problem with the line it is on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "decode/mode2.h"

namespace tavik {

struct NamedTrain {
  std::string name;  // the key or signal name the file gives, empty when it gives none
  PulseTrain train;
  double carrier_khz = 0;  // 0 when the format gives none
};

struct TrainsReading {
  std::vector<NamedTrain> trains;
  std::string error;  // "line 3: expected ..., not '...'"; no trains when set
};

using TrainsReader = TrainsReading (*)(std::string_view text);

// A reader's refusal: "line <n>: expected <what>, not '<found>'" (the found
// text shortened and its control characters escaped), or without the part
// after the comma when nothing was found.
[[nodiscard]] TrainsReading ExpectedAt(std::size_t line, std::string_view expected,
                                       std::string_view found);

// The line number, from 1, of the byte at `offset`.
[[nodiscard]] std::size_t LineOf(std::string_view text, std::size_t offset);

// Marks and spaces with runs of either added up, the first a mark (a leading
// space is dropped) and the last a mark: the train's last space becomes its
// gap. Zero durations are dropped.
[[nodiscard]] PulseTrain TrainOf(const std::vector<std::int64_t>& signed_us);

}  // namespace tavik
