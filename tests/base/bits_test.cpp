// Byte to bit string and back.
#include "base/bits.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(ByteToBits, MostSignificantBitFirst) {
  EXPECT_EQ(ByteToBits(0), "00000000");
  EXPECT_EQ(ByteToBits(1), "00000001");
  EXPECT_EQ(ByteToBits(127), "01111111");
  EXPECT_EQ(ByteToBits(165), "10100101");
  EXPECT_EQ(ByteToBits(255), "11111111");
}

TEST(BitsToByte, RightAlignedAndOnlyOnesCount) {
  EXPECT_EQ(BitsToByte(""), 0);
  EXPECT_EQ(BitsToByte("1"), 1);
  EXPECT_EQ(BitsToByte("101"), 5);
  EXPECT_EQ(BitsToByte("01111111"), 127);
  EXPECT_EQ(BitsToByte("111111111"), 255);
  EXPECT_EQ(BitsToByte("2x1"), 1);
  EXPECT_EQ(BitsToByte("10000000000"), 0);  // only the last eight characters count
}

TEST(BitsToByte, RoundTripsEveryByte) {
  for (int value = 0; value < 256; ++value) {
    EXPECT_EQ(BitsToByte(ByteToBits(static_cast<std::uint8_t>(value))), value);
  }
}

}  // namespace
}  // namespace tavik
