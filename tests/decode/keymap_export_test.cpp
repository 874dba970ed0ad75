// The keymap writer: sections by protocol in the order of the keys, the
// kernel's protocol and variant names, and the key names it accepts.
#include "decode/keymap_export.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(KeymapExport, OneSectionForEachProtocolInTheOrderOfTheKeys) {
  const KeymapResult keymap = ExportKeymap({
      {"a", "KEY_POWER", IrCode{IrProtocol::kRc6Mce, 0x800f040c}},
      {"b", "KEY_UP", IrCode{IrProtocol::kJvc, 0x0}},
      {"c", "BTN_LEFT", IrCode{IrProtocol::kRc6Mce, 0x800f041e}},
      {"d", "KEY_OK", IrCode{IrProtocol::kRc5Sz, 0x28c0}},
  });
  EXPECT_EQ(keymap.errors, std::vector<std::string>());
  EXPECT_EQ(keymap.text,
            "[[protocols]]\nname = \"rc6_mce\"\nprotocol = \"rc6\"\nvariant = \"rc6_mce\"\n"
            "[protocols.scancodes]\n0x800f040c = \"KEY_POWER\"\n0x800f041e = \"BTN_LEFT\"\n"
            "\n[[protocols]]\nname = \"jvc\"\nprotocol = \"jvc\"\n"
            "[protocols.scancodes]\n0x0 = \"KEY_UP\"\n"
            "\n[[protocols]]\nname = \"rc5_sz\"\nprotocol = \"rc-5-sz\"\n"
            "[protocols.scancodes]\n0x28c0 = \"KEY_OK\"\n");
  // The same scancode in another protocol is another code.
  EXPECT_EQ(ExportKeymap({{"a", "KEY_A", IrCode{IrProtocol::kNec, 1}},
                          {"b", "KEY_B", IrCode{IrProtocol::kNecX, 1}}})
                .errors.size(),
            0u);
}

TEST(KeymapExport, ProtocolsOutsideTheKernelsAreLeftOutWithTheReason) {
  const KeymapResult keymap = ExportKeymap({
      {"tv.mode2", "KEY_POWER", IrCode{IrProtocol::kKaseikyo, 0x200280003d}},
      {"up.mode2", "KEY_UP", IrCode{IrProtocol::kRcMm32, 0x12345678}},
  });
  EXPECT_EQ(keymap.errors,
            std::vector<std::string>{"tv.mode2: kaseikyo:0x200280003d is no protocol of the "
                                     "kernel's, which a keymap cannot hold"});
  EXPECT_EQ(keymap.text,
            "[[protocols]]\nname = \"rc-mm-32\"\nprotocol = \"rc-mm\"\nvariant = \"rc-mm-32\"\n"
            "[protocols.scancodes]\n0x12345678 = \"KEY_UP\"\n");
}

TEST(KeymapExport, KeyNamesAreThoseTheKernelDefinesWithANumber) {
  for (const char* name : {"KEY_POWER", "KEY_A", "KEY_0", "KEY_NUMERIC_0", "BTN_LEFT", "BTN_0"}) {
    EXPECT_TRUE(IsLinuxKeyName(name)) << name;
  }
  // Bounds, aliases of other names, and what only looks like a key.
  for (const char* name : {"KEY_MAX", "KEY_CNT", "KEY_MIN_INTERESTING", "BTN_A", "key_power",
                           "KEY_POWER ", "KEY_", "", "POWER"}) {
    EXPECT_FALSE(IsLinuxKeyName(name)) << name;
  }
  EXPECT_EQ(KeyNameOfFile("captures/KEY_POWER.ird"), "KEY_POWER");
  EXPECT_EQ(KeyNameOfFile("KEY_UP"), "KEY_UP");
}

}  // namespace
}  // namespace tavik
