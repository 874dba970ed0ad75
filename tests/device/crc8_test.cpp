// The 1-Wire CRC-8: known vectors and every table entry against the bitwise definition.
#include "device/crc8.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tavik {
namespace {

// Polynomial 8C applied bit by bit, least significant bit first.
std::uint8_t BitwiseCrc8(std::span<const std::uint8_t> data) {
  std::uint8_t crc = 0;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                      : static_cast<std::uint8_t>(crc >> 1);
    }
  }
  return crc;
}

TEST(Crc8, KnownVectors) {
  EXPECT_EQ(Crc8(std::string_view()), 0x00);
  EXPECT_EQ(Crc8(std::span<const std::uint8_t>()), 0x00);
  EXPECT_EQ(Crc8(std::string_view("123456789")), 0xA1);
  const std::array<std::uint8_t, 8> scratchpad = {0x50, 0x05, 0x4B, 0x46, 0x7F, 0xFF, 0x0C, 0x10};
  EXPECT_EQ(Crc8(scratchpad), 0x1C);
  const std::array<std::uint8_t, 7> rom = {0x28, 0xA2, 0xD9, 0x84, 0x00, 0x00, 0x05};
  EXPECT_EQ(Crc8(rom), 0x69);
}

TEST(Crc8, FirstTableEntries) {
  const std::uint8_t expected[] = {0x00, 0x5E, 0xBC, 0xE2};
  for (std::uint8_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Crc8(std::span<const std::uint8_t>(&i, 1)), expected[i]) << int(i);
  }
}

TEST(Crc8, EverySingleByteAndPairMatchesBitwiseDefinition) {
  for (int a = 0; a < 256; ++a) {
    const std::uint8_t one = static_cast<std::uint8_t>(a);
    ASSERT_EQ(Crc8(std::span<const std::uint8_t>(&one, 1)), BitwiseCrc8({&one, 1})) << a;
    for (int b = 0; b < 256; b += 17) {
      const std::array<std::uint8_t, 2> two = {one, static_cast<std::uint8_t>(b)};
      ASSERT_EQ(Crc8(two), BitwiseCrc8(two)) << a << " " << b;
    }
  }
}

TEST(Crc8, DataFollowedByItsCrcChecksToZero) {
  std::vector<std::uint8_t> data = {0x28, 0xFF, 0x64, 0x1E, 0x0F, 0x00, 0x00};
  data.push_back(Crc8(data));
  EXPECT_EQ(Crc8(data), 0x00);
}

}  // namespace
}  // namespace tavik
