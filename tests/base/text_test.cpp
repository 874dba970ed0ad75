// Trimming, ASCII case rules and message patterns.
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/message_pattern.h"

namespace tavik {
namespace {

TEST(Trim, RemovesCodesUpTo32OnBothEnds) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01\x1f "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimRight("  x \n"), "  x");
  EXPECT_EQ(TrimLeftView("\n x "), "x ");
}

// Lines end in LF, CR LF or a lone CR, in any mix; the last line may have no end.
TEST(LineEnds, SplitsOnEveryKindOfLineEnd) {
  const std::string text = "a\nbb\r\nccc\rd\r\r\ne";
  LineEnds lines(text);
  std::vector<std::string> found;
  for (std::size_t at = 0; at <= text.size();) {
    const TextLine line = lines.LineAt(at);
    found.emplace_back(line.text);
    at = line.next;
  }
  EXPECT_EQ(found, (std::vector<std::string>{"a", "bb", "ccc", "d", "", "e"}));
  LineEnds ended("x\n");
  EXPECT_EQ(ended.LineAt(0).text, "x");
  EXPECT_EQ(ended.LineAt(2).text, "");
  EXPECT_EQ(ended.LineAt(2).next, 3u);
}

TEST(WithoutByteOrderMark, DropsOnlyALeadingMark) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFpulse 1"), "pulse 1");
  EXPECT_EQ(WithoutByteOrderMark("pulse 1\xEF\xBB\xBF"), "pulse 1\xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

TEST(EscapeControls, ShowsEveryControlCodeAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"KEY_POWER.txt \\9.00/4.50 '\u00e4\u20ac'", "KEY_POWER.txt \\9.00/4.50 '\u00e4\u20ac'"},
      {"space \033]0;PWNED\007\033[2J", "space \\x1B]0;PWNED\\x07\\x1B[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\n\r\x1F\x7F", "\\t\\n\\r\\x1F\\x7F"},
      {"\u0080\u009b2J\u00a0", "\\u0080\\u009B2J\u00a0"},
      {"\xC2", "\xC2"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown) << text;
}

TEST(ElideText, KeepsShortTextsAndCutsLongOnesOnWholeCharacters) {
  EXPECT_EQ(ElideText("", 3), "");
  EXPECT_EQ(ElideText("abc", 3), "abc");
  EXPECT_EQ(ElideText("abcd", 3), "abc...");
  // Two-byte and three-byte characters count once each.
  EXPECT_EQ(ElideText("\u00e4\u00f6\u20ac", 3), "\u00e4\u00f6\u20ac");
  EXPECT_EQ(ElideText("\u00e4\u00f6\u20acx", 3), "\u00e4\u00f6\u20ac...");
  EXPECT_EQ(ElideText("\u20ac\u20ac", 1), "\u20ac...");
  // Bytes that are not UTF-8 still count: a run of continuation bytes is cut.
  EXPECT_EQ(ElideText(std::string(100, '\x80'), 2), std::string(11, '\x80') + "...");
}

TEST(CaseRules, AsciiOnly) {
  EXPECT_EQ(ToUpperAscii(R"(\\.\com3 /dev/ttyUSB0)"), R"(\\.\COM3 /DEV/TTYUSB0)");
  EXPECT_TRUE(EqualsIgnoreCaseAscii("UpdateMenuFromStatus", "updatemenufromstatus"));
  EXPECT_FALSE(EqualsIgnoreCaseAscii("init", "init2"));
  EXPECT_TRUE(StartsWithIgnoreCaseAscii("COM12", "com"));
  EXPECT_TRUE(EndsWithIgnoreCaseAscii("capture.IRD", ".ird"));
}

TEST(FillPattern, FillsThePlaceholdersInOrder) {
  EXPECT_EQ(FillPattern("'%s' is not valid", {"4,5"}), "'4,5' is not valid");
  EXPECT_EQ(FillPattern("no placeholder", {"x"}), "no placeholder");
  EXPECT_EQ(FillPattern("%s! Position %d", {"'a%d' bad", "3"}), "'a%d' bad! Position 3");
  EXPECT_EQ(FillPattern("Ignore first data time %s [%0.2fms]?", {"11 00", "100.74"}),
            "Ignore first data time 11 00 [100.74ms]?");
  EXPECT_EQ(FillPattern("100%% %s", {"x"}), "100% x");
}

}  // namespace
}  // namespace tavik
