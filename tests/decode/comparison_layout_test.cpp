// Comparisons laid out as text: the rows of every capture aligned column by
// column, a bar where a later part of a frame begins, the marker row and the
// marks exactly under the places that differ, and the places put into words.
#include "decode/comparison_layout.h"

#include <gtest/gtest.h>

#include "decode/capture_trains.h"

namespace tavik {
namespace {

DecodedCapture OneFrame(const std::string& bits, std::vector<FramePart> later_parts = {}) {
  DecodedCapture capture;
  FrameBits frame;
  frame.bits = bits;
  frame.bytes = PackBits(bits);
  frame.later_parts = std::move(later_parts);
  capture.frames.push_back(std::move(frame));
  return capture;
}

TEST(ComparisonLayout, PlacesAreListedWithRunsOfThreeOrMoreAsRanges) {
  struct Case {
    std::vector<int> marked;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{17}, "17"},
      {{17, 18}, "17, 18"},
      {{0, 1, 2}, "0-2"},
      {{3, 40, 41, 42, 43, 44, 45, 46, 47, 60, 61}, "3, 40-47, 60, 61"},
  };
  for (const Case& c : cases) {
    std::vector<bool> places(64, false);
    for (const int p : c.marked) places[static_cast<std::size_t>(p)] = true;
    EXPECT_EQ(PlacesText(places), c.text);
  }
}

TEST(ComparisonLayout, RowsAlignAndTheMarksStandUnderTheDifferingPlaces) {
  struct Case {
    const char* what;
    std::vector<DecodedCapture> captures;
    std::vector<std::string> lines;
    std::vector<MarkedSpan> marks;
  };
  const Case cases[] = {
      {"one bit apart, a part beginning in the first capture's second nibble",
       {OneFrame("1010101011", {{12, 4}}), OneFrame("1010001011")},
       {"Frame 1: bit 4 differs", "a        1010|1010 11  AA C0", "b        1010|0010 11  A2 C0",
        "differs       ^        ^^"},
       {{1, 14, 1}, {1, 23, 2}, {2, 14, 1}, {2, 23, 2}, {3, 14, 1}, {3, 23, 2}}},
      {"the second capture shorter",
       {OneFrame("1111000011"), OneFrame("111100")},
       {"Frame 1: bits 6-9 differ", "a        11110000 11  F0 C0", "b        111100-- --  F0 --",
        "differs        ^^ ^^  ^^ ^^"},  // a byte with places one capture lacks differs
       {{1, 15, 2},
        {1, 18, 2},
        {1, 22, 2},
        {1, 25, 2},
        {2, 15, 2},
        {2, 18, 2},
        {2, 22, 2},
        {2, 25, 2},
        {3, 15, 2},
        {3, 18, 2},
        {3, 22, 2},
        {3, 25, 2}}},
      {"the same bits: no marker row",
       {OneFrame("10"), OneFrame("10")},
       {"Frame 1: the same bits", "a        10  80", "b        10  80"},
       {}},
  };
  const std::vector<std::string> names = {"a", "b"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ComparisonLayout layout = LayOutComparison(names, c.captures, Compare(c.captures));
    EXPECT_EQ(layout.bit_lines, c.lines);
    ASSERT_EQ(layout.bit_marks.size(), c.marks.size());
    for (std::size_t k = 0; k < c.marks.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(layout.bit_marks[k].line, c.marks[k].line);
      EXPECT_EQ(layout.bit_marks[k].column, c.marks[k].column);
      EXPECT_EQ(layout.bit_marks[k].length, c.marks[k].length);
    }
  }
}

TEST(ComparisonLayout, FewerThanTwoCapturesHaveNothingToCompare) {
  const std::vector<std::string> names = {"only"};
  const std::vector<DecodedCapture> one = {OneFrame("1010")};
  const ComparisonLayout layout = LayOutComparison(names, one, Compare(one));
  EXPECT_EQ(layout.summary, "1 capture; nothing to compare");
  EXPECT_EQ(layout.differing_bits, "none");
  EXPECT_TRUE(layout.bit_lines.empty());
  EXPECT_TRUE(layout.durations.empty());
}

// Two presses of an air conditioner's two-part frame, one degree apart in the
// second part: one frame, the bar between its parts, the one bit marked.
TEST(ComparisonLayout, ATwoPartFrameShowsItsPartsAndTheBitThatDiffers) {
  const std::vector<std::uint8_t> first = {0x11, 0xDA, 0x27, 0x00, 0x02, 0x00, 0x00, 0x54};
  const std::vector<std::uint8_t> second = {0x11, 0xDA, 0x27, 0x00, 0x00, 0x39};
  std::vector<std::uint8_t> warmer = second;
  warmer[5] = 0x3B;
  const std::vector<DecodedCapture> captures = {
      DecodeCapture(testing::Decoded(
          testing::Joined({testing::AcFrame(first), testing::AcFrame(second)}, 35000))),
      DecodeCapture(testing::Decoded(
          testing::Joined({testing::AcFrame(first), testing::AcFrame(warmer)}, 35000)))};
  const std::vector<std::string> names = {"cool", "warm"};
  const ComparisonLayout layout = LayOutComparison(names, captures, Compare(captures));
  EXPECT_EQ(layout.summary, "2 captures; frame 1: bit 110 differs; 1 duration differs");
  EXPECT_EQ(layout.differing_bits, "frame 1: bit 110");
  ASSERT_EQ(layout.bit_lines.size(), 4u);
  const std::string bits_field = layout.bit_lines[1].substr(9, 14 * 9 - 1);
  EXPECT_EQ(bits_field.find('|'), 8u * 9 - 1);  // where the ninth byte's space would be
  EXPECT_EQ(std::count(bits_field.begin(), bits_field.end(), '|'), 1);
  EXPECT_EQ(layout.bit_lines[3].find('^'), 9 + 13 * 9 + 6);
  // The durations run across the pause inside the frame, which counts as one of them.
  EXPECT_EQ(layout.durations.size(), 131u + 1 + 99);
}

}  // namespace
}  // namespace tavik
