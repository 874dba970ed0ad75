// The program's copy of the carrier frequency and mode flags; window thread only.
#pragma once

#include <cstdint>

namespace tavik {

// Neither is saved: every start begins with 38 kHz and no mode.
inline std::uint8_t FreqCode = 16;
// Written only by the mode items: a status report shows the device's flags in
// the menu but never changes what the program sends next.
inline std::uint8_t ModeFlags = 0;

}  // namespace tavik
