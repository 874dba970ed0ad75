// The Dallas/Maxim 1-Wire CRC-8 that the thermometer puts on its scratchpad and ROM code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavik {

// Polynomial x^8 + x^5 + x^4 + 1, least significant bit first, initial value 0,
// no final inversion. Empty data gives 0.
[[nodiscard]] std::uint8_t Crc8(std::span<const std::uint8_t> data);
[[nodiscard]] std::uint8_t Crc8(std::string_view data);

}  // namespace tavik
