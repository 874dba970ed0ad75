// Timer data (blank-separated hexadecimal byte tokens, two per count) turned
// into one line of durations text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/prompter.h"

namespace tavik {

// The timer period the Decode Line window starts with and tavik-decode assumes,
// in seconds per timer count: the device's capture timer.
inline constexpr double kDefaultTimerPeriod = 0.0000231481;

// Takes the next two tokens off the front of `text` (a view that moves on, and
// is trimmed on both ends as the pair is taken) and puts them, joined by one
// blank, into `pair_text`. Returns high * 256 + low, or a negative value when
// the pair is not valid.
[[nodiscard]] std::int32_t ParseHexPair(std::string_view& text, std::string& pair_text);

// The tick length in ms for a timer period in seconds: the product is formed in
// extended precision and then kept as a double, like the durations made from it.
[[nodiscard]] double TickLengthMs(double period_seconds);

// Converts the whole timer data text into one durations line («\9.00/4.49»),
// each count taken times the tick length of `period_seconds`; empty when no
// duration came out. A long first duration (above 100 ms) is offered for
// dropping through `prompter`; a bad pair ends the conversion with an error
// box, the durations before it are still returned. A period whose durations
// overflow a double is an error naming the period, and nothing is returned.
[[nodiscard]] std::string ConvertTimerData(std::string_view timer_data, double period_seconds,
                                           Prompter& prompter);

}  // namespace tavik
