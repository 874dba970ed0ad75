// A byte as its eight-character bit string, most significant bit first, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

[[nodiscard]] std::string ByteToBits(std::uint8_t value);

// Right-aligned: a shorter text counts as if padded with "0" in front, a longer
// one contributes only its last eight characters; only "1" sets a bit.
[[nodiscard]] std::uint8_t BitsToByte(std::string_view text);

}  // namespace tavik
