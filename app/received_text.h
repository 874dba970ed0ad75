// How received bytes are written in the log, in the display mode the commands set.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tavik {

inline constexpr std::uint8_t kDisplayHex = 0;
inline constexpr std::uint8_t kDisplayText = 2;

// Appends one byte: mode 0 gives two hexadecimal digits and a blank; mode 2
// gives "<CR>", "<LF>", the printable character, or "0x" and two digits.
void AppendRenderedByte(std::string& text, std::uint8_t byte, std::uint8_t mode);

// Renders a burst in one mode.
[[nodiscard]] std::string RenderReceivedBytes(std::span<const std::uint8_t> bytes,
                                              std::uint8_t mode);

}  // namespace tavik
