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

// The lines of a plain text (each ended by LF), numbered from 1.
class PlainLines {
 public:
  explicit PlainLines(std::string_view text) : text_(text) {}
  // The next line without its LF; false after the last.
  bool Next(std::string_view& line);
  // The next line, trimmed, that is neither blank nor a "#" comment.
  bool NextData(std::string_view& line);
  [[nodiscard]] std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t number_ = 0;
};

// The first line, trimmed, that is not blank and does not start with one of
// `comment_marks`; empty when there is none. Only the start of a long text is
// looked at: a recogniser never reads a whole capture.
[[nodiscard]] std::string_view FirstDataLine(std::string_view text, std::string_view comment_marks);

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
