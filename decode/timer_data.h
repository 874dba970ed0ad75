// Timer data (blank-separated hexadecimal byte tokens, two per count) turned
// into one line of durations text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/prompter.h"

namespace tavik {

// Takes the next two tokens off the front of `text` (a view that moves on, and
// is trimmed on both ends as the pair is taken) and puts them, joined by one
// blank, into `pair_text`. Returns high * 256 + low, or a negative value when
// the pair is not valid.
[[nodiscard]] std::int32_t ParseHexPair(std::string_view& text, std::string& pair_text);

// The tick length in ms for a timer period in seconds: the product is formed in
// extended precision and then kept as a double, like the durations made from it.
[[nodiscard]] double TickLengthMs(double period_seconds);

// Converts the whole timer data text into one durations line («\9.00/4.49»),
// empty when no duration came out. A long first duration (above 100 ms) is
// offered for dropping through `prompter`; a bad pair ends the conversion with
// an error box, the durations before it are still returned.
[[nodiscard]] std::string ConvertTimerData(std::string_view timer_data, double tick_ms,
                                           Prompter& prompter);

}  // namespace tavik
