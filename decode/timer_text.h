// Text given as timer data, read one way for "Calc" in the Decode Line window
// and for tavik-decode: the device's counts (also as copied from the log, with
// its "R: " line prefixes) or a LIRC mode2 capture, lines ending in LF, CR LF or
// a lone CR. The byte-order mark is taken off at the door (input_formats.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"
#include "decode/mode2.h"

namespace tavik {

enum class TimerTextForm { kTimerData, kModeTwo };

// Mode2 when the first line that is neither blank nor a comment is a whole mode2
// line (see IsModeTwoText), else timer data.
[[nodiscard]] TimerTextForm RecogniseTimerText(std::string_view text);

// Timer data copied from the log keeps its "R: " line prefixes; they are taken
// out, and a prefixed line joins the one before it with a blank.
// A text without any is given back as it is, without a copy.
[[nodiscard]] std::string WithoutReceivePrefixes(std::string text);

struct TimerTextReading {
  TimerTextForm form = TimerTextForm::kTimerData;
  // Timer data as converted: no "R: " prefixes, trimmed.
  std::string timer_data;
  std::string durations;           // the timer data converted into one durations line
  std::vector<PulseTrain> trains;  // mode2: every train of the capture
  bool read_whole = true;          // false after an error in the text, which has been shown
};

// Reads `text` as `form`: timer data is converted with `period_seconds` (blank
// timer data gives no durations and no message), mode2 is cut into its trains.
// Errors and the long-first-duration question go through `prompter`.
// The text is taken by value: timer data without "R: " prefixes becomes
// `timer_data` without a copy.
[[nodiscard]] TimerTextReading ReadTimerText(std::string text, TimerTextForm form,
                                             double period_seconds, Prompter& prompter);

// What "Calc" puts into the durations memo from a reading: the converted line,
// or a mode2 capture's trains joined with the gaps between them (nothing after
// a bad line).
[[nodiscard]] std::string CalcDurations(TimerTextReading reading);

}  // namespace tavik
