// The durations text («\9.00/4.50\0.56») read into a timing record.
#pragma once

#include <string>
#include <string_view>

#include "base/prompter.h"
#include "decode/ir_time.h"

namespace tavik {

// Fills `Text`, `Count` and `Times` from `text` and, when the whole text was
// read, decodes the record. A number that does not read is shown through
// `prompter` as "<reason>! Position <n>" and ends the parse without decoding.
// Returns whether the whole text was read, so that a caller can refuse to act
// on the part before an error.
bool ParseDurations(std::string_view text, TIRTime& record, Prompter& prompter);
// ParseDurations for a text the record may keep: a long capture becomes its
// `Text` without a copy.
bool ParseAndKeepDurations(std::string text, TIRTime& record, Prompter& prompter);

}  // namespace tavik
