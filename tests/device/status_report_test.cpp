// The status report's decoded lines and the codes it reports.
#include "device/status_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/frequency_modes.h"

namespace tavik {
namespace {

// This builds a full-length report: a first byte of 0xEE, the two ports, the frequency code and
// the mode flags in bytes 0 to 4, twenty hi/lo pairs in bytes 5 to 44, and filler in bytes 45 and
// 46.
std::vector<std::uint8_t> Report(std::uint8_t freq_code, std::uint8_t mode_flags) {
  std::vector<std::uint8_t> bytes(kStatusReportLength, 0);
  bytes[0] = 0xEE;
  bytes[1] = 0xA5;  // PortB
  bytes[2] = 0x0F;  // PortD
  bytes[3] = freq_code;
  bytes[4] = mode_flags;
  // Hi 1 and lo 35 make the count 1*256+35 = 291, and the pairs start at bytes 5, 7 and so on up
  // to 43, giving twenty.
  for (std::size_t at = 5; at < 45; at += 2) {  // count 291 everywhere unless set below
    bytes[at] = 1;
    bytes[at + 1] = 35;
  }
  bytes[45] = 0x77;
  bytes[46] = 0x88;
  return bytes;
}

// F is 11059.2 kHz divided by hi*256+lo. For example, 291 gives 38.004 and 65535 gives 0.169,
// while a count of zero prints 0.000 and does not divide. The columns keep a fixed width.
TEST(PeriodLine, SamplePairs) {
  struct Case {
    std::uint8_t hi, lo;
    const char* line;
  };
  const Case cases[] = {
      {1, 35, "IR Hi:  1, Lo: 35, F=   38.004 kHz"},
      {0, 0, "IR Hi:  0, Lo:  0, F=    0.000 kHz"},
      {0, 1, "IR Hi:  0, Lo:  1, F=11059.200 kHz"},
      {255, 255, "IR Hi:255, Lo:255, F=    0.169 kHz"},
      {0, 200, "IR Hi:  0, Lo:200, F=   55.296 kHz"},
  };
  for (const Case& c : cases) EXPECT_EQ(PeriodLine(c.hi, c.lo), c.line);
}

// The output has 23 lines: the empty line, twenty period lines, then ports and flags. Flag0 and
// Flag1 are the frequency code and mode flags in binary.
TEST(StatusReport, LinesInTheOrderTheyAreAdded) {
  std::vector<std::uint8_t> bytes = Report(0x10, 0x40);
  bytes[5] = 0;  // first pair: bytes 5 and 6
  bytes[6] = 1;
  bytes[43] = 0;  // twentieth pair: bytes 43 and 44
  bytes[44] = 0;
  const auto report = DecodeStatusReport(bytes);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->lines.size(), 23u);
  EXPECT_EQ(report->lines[0], "");
  EXPECT_EQ(report->lines[1], "IR Hi:  0, Lo:  1, F=11059.200 kHz");
  for (std::size_t i = 2; i < 20; ++i) {
    EXPECT_EQ(report->lines[i], "IR Hi:  1, Lo: 35, F=   38.004 kHz") << i;
  }
  EXPECT_EQ(report->lines[20], "IR Hi:  0, Lo:  0, F=    0.000 kHz");
  EXPECT_EQ(report->lines[21], "PortB: 10100101 PortD: 00001111");
  EXPECT_EQ(report->lines[22], "Flag0: 00010000 Flag1: 01000000");
  EXPECT_EQ(report->freq_code, 0x10);
  EXPECT_EQ(report->mode_flags, 0x40);

  // What the menu then shows: 38 kHz and "Detect frequency" alone.
  const FrequencyMenu menu = FrequencyMenuFor(report->freq_code, report->mode_flags);
  EXPECT_EQ(menu.panel_text, " 38kHz ");
  EXPECT_EQ(menu.modes, (ModeChecks{true, false, false, false}));
}

// A code the menu does not know leaves nothing checked and two spaces on the panel.
TEST(StatusReport, UnknownFrequencyByteIsReportedAsIs) {
  const auto report = DecodeStatusReport(Report(0x80, 0x00));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->freq_code, 0x80);
  EXPECT_EQ(report->lines.back(), "Flag0: 10000000 Flag1: 00000000");
  const FrequencyMenu menu = FrequencyMenuFor(report->freq_code, report->mode_flags);
  EXPECT_FALSE(menu.checked);
  EXPECT_EQ(menu.panel_text, "  ");
}

// Only the exact length decodes, so one byte short or long (46, 48) is refused.
TEST(StatusReport, AnyOtherLengthDecodesNothing) {
  for (std::size_t length : {0u, 1u, 12u, 46u, 48u, 100u}) {
    std::vector<std::uint8_t> bytes = Report(0x10, 0x40);
    bytes.resize(length, 0x01);
    EXPECT_FALSE(DecodeStatusReport(bytes)) << length;
  }
}

}  // namespace
}  // namespace tavik
