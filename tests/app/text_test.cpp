// Trimming and ASCII case rules.
#include "app/text.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

TEST(Trim, RemovesCodesUpTo32OnBothEnds) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01\x1f "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimRight("  x \n"), "  x");
  EXPECT_EQ(TrimLeftView("\n x "), "x ");
}

TEST(CaseRules, AsciiOnly) {
  EXPECT_EQ(ToUpperAscii(R"(\\.\com3 /dev/ttyUSB0)"), R"(\\.\COM3 /DEV/TTYUSB0)");
  EXPECT_TRUE(EqualsIgnoreCaseAscii("UpdateMenuFromStatus", "updatemenufromstatus"));
  EXPECT_FALSE(EqualsIgnoreCaseAscii("init", "init2"));
  EXPECT_TRUE(StartsWithIgnoreCaseAscii("COM12", "com"));
  EXPECT_TRUE(EndsWithIgnoreCaseAscii("capture.IRD", ".ird"));
}

TEST(FormatMessage, FillsThePlaceholder) {
  EXPECT_EQ(FormatMessage("'%s' is not valid", "4,5"), "'4,5' is not valid");
  EXPECT_EQ(FormatMessage("no placeholder", "x"), "no placeholder");
}

}  // namespace
}  // namespace tavik
