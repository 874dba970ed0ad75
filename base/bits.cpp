// Bit string conversions used by the status report and the thermometer.
#include "base/bits.h"

namespace tavik {

std::string ByteToBits(std::uint8_t value) {
  std::string bits(8, '0');
  for (int bit = 7; bit >= 0; --bit) {
    if (value & (1u << bit)) bits[7 - bit] = '1';
  }
  return bits;
}

std::uint8_t BitsToByte(std::string_view text) {
  const std::string padded = std::string(8, '0') + std::string(text);
  const std::string_view last8 = std::string_view(padded).substr(padded.size() - 8);
  std::uint8_t value = 0;
  for (int i = 0; i < 8; ++i) {
    if (last8[i] == '1') value |= static_cast<std::uint8_t>(1u << (7 - i));
  }
  return value;
}

}  // namespace tavik
