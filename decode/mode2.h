// LIRC mode2 text ("pulse 9000" / "space 4500" / "timeout 12000" lines, or bare
// signed numbers "+9000 -4500", also several to a line) read into pulse trains.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"
#include "decode/ir_time.h"

namespace tavik {

// A space (or time-out) this long ends a train; it belongs to no train.
inline constexpr std::int64_t kTrainGapUs = 100000;

struct PulseTrain {
  std::vector<std::int64_t> durations_us;  // mark first, marks and spaces alternating
  std::int64_t gap_after_us = 0;           // the space that ended the train; 0 when the text did
};

// Lines may end in LF, CR LF or a lone CR; a byte-order mark is taken off at the
// door (MakeInputPlain) before any reader sees the text.

// True when the first line that is neither blank nor a "#" comment is a whole
// mode2 line: "pulse N", "space N" or "timeout N", or signed numbers only
// ("+9000 -4500"). Anything else (such as timer data "-1 5F") is not mode2, so
// its errors are those of its own format.
[[nodiscard]] bool IsModeTwoText(std::string_view text);

// Every train of the text, in order. Runs of marks or of spaces add up; a space
// before the first mark is dropped. A line that is none of the forms is shown
// through `prompter` as "Data error <line>! Index <line number from 1>" and
// gives nullopt: nothing of a bad text is analysed.
[[nodiscard]] std::optional<std::vector<PulseTrain>> ReadModeTwo(std::string_view text,
                                                                 Prompter& prompter);

// The train as durations text with the exact microseconds («\9.000/4.500\0.560»).
[[nodiscard]] std::string DurationsTextOf(const PulseTrain& train);

// The train as a timing record with its text, analysed as "Calc" would.
[[nodiscard]] TIRTime AnalyseTrain(const PulseTrain& train, Prompter& prompter);

// The trains of a capture as one durations text, the gaps between them kept as
// spaces so nothing is lost.
[[nodiscard]] std::string DurationsTextOf(const std::vector<PulseTrain>& trains);

}  // namespace tavik
