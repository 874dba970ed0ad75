// Reading durations texts: items, letters, limits and the failure positions.
#include "decode/durations.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/recording_prompter.h"
#include "train_builder.h"

namespace tavik {
namespace {

using testing::RecordingPrompter;

struct ParseCase {
  std::string name;
  std::string text;
  std::vector<double> times;
  std::string error;  // empty: none expected, and the record is decoded
};

// Cases print as their names.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<ParseCase> Cases() {
  return {
      {"Empty", "", {}, ""},
      {"ThreeItems", "\\9.00/4.50\\0.56", {9.00, 4.50, 0.56}, ""},
      {"SpaceFirst", "/4.5\\9", {4.5, 9}, ""},
      {"SignsAndExponents", "\\+1.5e1/-2E-1\\3", {15, -0.2, 3}, ""},
      {"LineBreaksAndTrailingBreak", "\\9.00\r\n/ 4.50 \r\n\\\t0.56\r\n", {9.00, 4.50, 0.56}, ""},
      {"NoLetterInFront",
       "9.00/4.50",
       {},
       "'.00/4.50' is not a valid floating point value! Position 0"},
      {"EmptyLastNumber", "\\9.00/", {9.00}, "'' is not a valid floating point value! Position 1"},
      {"TwoBackslashes", "\\1\\2/3", {}, "'1\\2' is not a valid floating point value! Position 0"},
      {"BlankInFront",
       " \\9.00/4.50",
       {},
       "'\\9.00' is not a valid floating point value! Position 0"},
      {"OutOfRange",
       "\\1e5000/4.5\\0.56",
       {},
       "'1e5000' is not a valid floating point value! Position 0"},
      {"DecimalComma", "\\9.0/4,5", {9.0}, "'4,5' is not a valid floating point value! Position 1"},
      {"BlanksOnly", "  ", {}, "'' is not a valid floating point value! Position 0"},
      // Only the last number is cut to 1024 characters: 1024 zeros read as 0.
      {"LastNumberCut", "\\1/" + std::string(1030, '0') + "5", {1, 0}, ""},
      {"EarlierNumberWhole", "\\" + std::string(1030, '0') + "5/1", {5, 1}, ""},
  };
}

class ParseDurationsCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDurationsCase, ReadsItemsAndReportsFailures) {
  const ParseCase& c = GetParam();
  TIRTime record;
  ClearIRTime(record);
  record.Start0 = 7;  // kept when nothing is decoded
  RecordingPrompter prompter;
  const bool whole = ParseDurations(c.text, record, prompter);

  EXPECT_EQ(whole, c.error.empty());
  ASSERT_EQ(record.Times.size(), c.times.size());
  EXPECT_EQ(record.Count, static_cast<int>(c.times.size()));
  for (std::size_t i = 0; i < c.times.size(); ++i)
    EXPECT_DOUBLE_EQ(record.Times[i].Time, c.times[i]);
  EXPECT_EQ(record.Text, Trim(c.text));
  const bool decoded = c.error.empty() && !c.text.empty();
  if (c.error.empty()) {
    EXPECT_TRUE(prompter.errors.empty()) << prompter.errors.front();
  } else {
    EXPECT_EQ(prompter.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(testing::Kinds(record), std::string(c.times.size(), '0'));
    EXPECT_TRUE(record.Logic.empty());
    EXPECT_TRUE(record.LogicHex.empty());
  }
  EXPECT_EQ(record.Start0 == 7, !decoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseDurationsCase, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(ParseDurations, DecodesACompleteText) {
  TIRTime record;
  RecordingPrompter prompter;
  ParseDurations("\\9.00/4.50\\0.56\r\n", record, prompter);
  EXPECT_EQ(record.Protocol, 1);
  EXPECT_EQ(testing::Kinds(record), "112");
  EXPECT_EQ(record.Text, "\\9.00/4.50\\0.56");
}

TEST(ParseDurations, ReadsALongCaptureWhole) {
  testing::Train train;
  for (int i = 0; i < 200000; ++i) train.push_back(i % 2 == 0 ? 0.56 : 1.69);
  TIRTime record;
  RecordingPrompter prompter;
  ParseDurations(testing::DurationsText(train), record, prompter);
  EXPECT_TRUE(prompter.errors.empty());
  ASSERT_EQ(record.Count, 200000);
  EXPECT_EQ(record.Times.back().Time, 1.69);
}

}  // namespace
}  // namespace tavik
