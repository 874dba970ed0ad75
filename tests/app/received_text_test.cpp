// How received bytes read in the log, in either display mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/received_text.h"

namespace tavik {
namespace {

TEST(ReceivedText, HexAndTextModes) {
  const struct {
    std::vector<std::uint8_t> bytes;
    std::uint8_t mode;
    const char* text;
  } cases[] = {
      {{0x4F, 0x4B, 0x0D, 0x0A}, kDisplayHex, "4F 4B 0D 0A "},
      {{0x4F, 0x4B, 0x0D, 0x0A}, kDisplayText, "OK<CR><LF>"},
      {{0x00, 0x7F, 0xC8, 0x20}, kDisplayText, "0x000x7F0xC8 "},
      {{0x7E, 0x1F}, kDisplayText, "~0x1F"},
      {{}, kDisplayHex, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenderReceivedBytes(c.bytes, c.mode), c.text);
  }
}

}  // namespace
}  // namespace tavik
