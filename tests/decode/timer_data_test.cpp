// Timer data conversion: pairs, separators, the long first duration question
// and the data errors, with the default tick of 0.0231481 ms.
#include "decode/timer_data.h"

#include <gtest/gtest.h>

#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::RecordingPrompter;

// One conversion to check: the answers are queued on the prompter for the long first duration
// question, line is the text ConvertTimerData must return, and errors and questions are the exact
// messages the prompter must have recorded, in order. The period defaults to kDefaultTimerPeriod,
// so only the overflow cases set it.
struct ConversionCase {
  std::string name;
  std::string data;
  std::vector<bool> answers;
  std::string line;
  std::vector<std::string> errors;
  std::vector<std::string> questions;
  double period = kDefaultTimerPeriod;
};

// Cases print as their names.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.name;
}

// A pair is a high and a low hex token. For example, "01 85" is 0x0185 = 389 counts, and 389 ×
// 0.0231481 ms = 9.0046 ms, shown as 9.00. Durations alternate "\" and "/" before them, so four
// counts give "\9.00/4.49\0.56/1.69". The first duration is questioned only above 100 ms: "10 E0"
// is 4320 counts = 99.9998 ms, shown as 100.00 with no question, while "10 E1" is 4321 counts =
// 100.02 ms and is questioned. Error indexes count pairs, the dropped first pair included.
std::vector<ConversionCase> Cases() {
  return {
      {"FourCounts", "01 85 00 C2 00 18 00 49", {}, "\\9.00/4.49\\0.56/1.69", {}, {}},
      {"TwoBlanks", "01  85", {}, "\\9.00", {}, {}},
      {"LinesEndingWithBlanks", "01 85 \r\n00 C2 \n\t00 18", {}, "\\9.00/4.49\\0.56", {}, {}},
      {"LineBreakRightAfterToken",
       "01 85\n00 C2",
       {},
       "",
       {"Data error 01 85\n00! Index 0", "C2"},
       {}},
      {"PrefixedToken", "0x01 85", {}, "", {"Data error 0x01 85! Index 0"}, {}},
      {"LongFirstDropped",
       "11 00 01 85",
       {true},
       "\\9.00",
       {},
       {"Ignore first data time 11 00 [100.74ms]?"}},
      {"LongFirstKept",
       "11 00 01 85",
       {false},
       "\\100.74/9.00",
       {},
       {"Ignore first data time 11 00 [100.74ms]?"}},
      {"JustBelowHundred", "10 E0", {}, "\\100.00", {}, {}},
      // A period whose durations overflow is an error of the period, not of the
      // data (also for a count of 0), and gives no durations at all.
      {"PeriodOverflows",
       "01 85 00 C2",
       {},
       "",
       {"Timer period 1e+308 is too large: the durations overflow"},
       {},
       1e308},
      {"PeriodOverflowsLater",
       "00 00 01 85",
       {},
       "",
       {"Timer period 1e+303 is too large: the durations overflow"},
       {},
       1e303},
      {"JustAboveHundred",
       "10 E1",
       {false},
       "\\100.02",
       {},
       {"Ignore first data time 10 E1 [100.02ms]?"}},
      {"LongLaterCountNotQuestioned", "01 85 11 00", {}, "\\9.00/100.74", {}, {}},
      {"ZeroCount", "00 00", {}, "\\0.00", {}, {}},
      {"WideTokens", "01 85 1 FFF", {}, "\\9.00/100.72", {}, {}},
      {"OddTokenCount",
       "01 85 00 C2 00 18 49",
       {},
       "\\9.00/4.49\\0.56",
       {"Data error 49 ! Index 3"},
       {}},
      {"IndexCountsTheDroppedPair",
       "11 00 zz 00 01 85",
       {true},
       "",
       {"Data error zz 00! Index 1", "01 85"},
       {"Ignore first data time 11 00 [100.74ms]?"}},
      {"EmptyText", "", {}, "", {"Data error  ! Index 0"}, {}},
      // A message shows at most 64 characters of a token, and of the rest.
      {"HugeBadToken",
       "01 85 " + std::string(64, 'x') + " " + std::string(100000, 'y') + " " +
           std::string(65, 'z'),
       {},
       "\\9.00",
       {"Data error " + std::string(64, 'x') + " " + std::string(64, 'y') + "...! Index 1",
        std::string(64, 'z') + "..."},
       {}},
      {"HugeFirstPairQuestioned",
       std::string(70, '0') + "11 00 01 85",
       {true},
       "\\9.00",
       {},
       {"Ignore first data time " + std::string(64, '0') + "... 00 [100.74ms]?"}},
  };
}

// A parameterised fixture, so each ConversionCase runs as its own named test.
class ConvertTimerDataCase : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertTimerDataCase, WritesTheLineAndTheBoxes) {
  const ConversionCase& c = GetParam();
  RecordingPrompter prompter;
  // The scripted answers are queued before the call. A case with no answers expects no question.
  prompter.answers.assign(c.answers.begin(), c.answers.end());
  EXPECT_EQ(ConvertTimerData(c.data, c.period, prompter), c.line);
  // Whole vectors are compared, so an extra or missing message fails the case as surely as a wrong
  // one.
  EXPECT_EQ(prompter.errors, c.errors);
  EXPECT_EQ(prompter.questions, c.questions);
}

// Test names come from the case names, so they must stay unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(TimerData, ConvertTimerDataCase, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Expected result of one ParseHexPair call. Any negative count stands for a rejection, pair_text
// is the text the pair was read from, and rest is what is left in the view afterwards.
struct PairCase {
  std::string text;
  std::int32_t count;
  std::string pair_text;
  std::string rest;
};

// The count is high × 256 + low, so "7FFFFF FF" gives 0x7FFFFFFF, the largest int32. Anything that
// would pass that bound is rejected: a high value of 0x800000, a sum that wraps, or a low value
// beyond 31 bits. Leading blanks are skipped, and the blank after the pair is consumed too.
TEST(ParseHexPair, FormsCountsAndRejectsWhatDoesNotFit) {
  const PairCase cases[] = {
      {"  01 85 00 C2 ", 389, "01 85", "00 C2"},
      {"ff FF", 65535, "ff FF", ""},
      {"7FFFFF FF", 0x7FFFFFFF, "7FFFFF FF", ""},
      {"800000 00", -1, "800000 00", ""},            // bit 23 of the high value
      {"7FFFFF FFFFFFF", -1, "7FFFFF FFFFFFF", ""},  // the sum wraps negative
      {"1 FFFFFFFF", -1, "1 FFFFFFFF", ""},          // low value with bit 31 set
      {"1 100000000", -1, "1 100000000", ""},        // beyond 32 bits
      {"1 -1", -1, "1 -1", ""},
      {"1", -1, "1 ", ""},
  };
  for (const PairCase& c : cases) {
    std::string_view text = c.text;
    std::string pair_text;
    const std::int32_t count = ParseHexPair(text, pair_text);
    // For a rejection, only some negative value is required; its exact value is not pinned down.
    EXPECT_TRUE(c.count < 0 ? count < 0 : count == c.count) << c.text << " gave " << count;
    EXPECT_EQ(pair_text, c.pair_text);
    EXPECT_EQ(text, c.rest);
  }
}

// 100000 pairs alternate between 24 counts (0.556 ms, shown as 0.56) and 73 counts (1.69 ms). Each
// duration is written as one separator plus four characters, so the line must be exactly 100000 ×
// 5 = 500000 characters long.
TEST(ConvertTimerData, LongCaptureConvertsWhole) {
  std::string data;
  for (int i = 0; i < 100000; ++i) data += i % 2 == 0 ? "00 18 " : "00 49 ";
  RecordingPrompter prompter;
  const std::string line = ConvertTimerData(data, kDefaultTimerPeriod, prompter);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(line.size(), 100000u * 5);
  EXPECT_EQ(line.substr(0, 10), "\\0.56/1.69");
}

}  // namespace
}  // namespace tavik
