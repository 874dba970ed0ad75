// The captures an input holds, for the capture list: a timing file, a durations
// text or timer data is one capture; a mode2 capture gives one for each train,
// and a file of named signals (a lircd.conf, a keymap, an .ir file...) one for
// each signal, named after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompter.h"

namespace tavik {

struct CaptureInput {
  std::string key;  // the key it names: its signal's name, or a file named after a Linux key
  std::vector<double> durations_ms;  // mark first
  std::optional<int> carrier_hz;     // where the input gives one
};

// Every capture of `text`, read through the input door as the Decode Line
// window reads it: `file` is the file's name (its ".ird" ending chooses the
// timing file; a file named after a Linux key, KEY_POWER.mode2, names its
// captures), empty for pasted text. Timer data is converted with
// `period_seconds`. Errors and the long-first-duration question go through
// `prompter`; an input with an error gives no captures at all.
[[nodiscard]] std::vector<CaptureInput> ReadCaptures(std::string_view file, std::string text,
                                                     double period_seconds, Prompter& prompter);

// The durations of a durations text, or nothing (its error through `prompter`).
[[nodiscard]] std::optional<std::vector<double>> DurationsOfText(std::string_view text,
                                                                 Prompter& prompter);

}  // namespace tavik
