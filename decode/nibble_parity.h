// The check nibble several protocols send: the exclusive or of a value's nibbles.
#pragma once

#include <cstdint>

namespace tavik {

constexpr std::uint32_t NibbleParity(std::uint64_t value) {
  std::uint32_t parity = 0;
  for (; value != 0; value >>= 4) parity ^= static_cast<std::uint32_t>(value & 0xf);
  return parity;
}

}  // namespace tavik
