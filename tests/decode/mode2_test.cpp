// Reading mode2 text: its forms, trains, errors, and the durations text it becomes.
#include "decode/mode2.h"

#include <gtest/gtest.h>

#include "decode/durations.h"
#include "decode/input_formats.h"
#include "decode/timer_data.h"
#include "decode/timer_text.h"
#include "decode/train_builder.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::RecordingPrompter;
using Us = std::vector<std::int64_t>;

std::vector<PulseTrain> Read(const std::string& text) {
  RecordingPrompter prompter;
  auto trains = ReadModeTwo(text, prompter);
  EXPECT_TRUE(prompter.errors.empty()) << prompter.errors.front();
  return trains.value_or(std::vector<PulseTrain>{});
}

TEST(ModeTwo, RecognisesItsFormsByTheFirstDataLine) {
  struct Case {
    const char* text;
    bool mode2;
  };
  const Case cases[] = {
      {"pulse 9000\nspace 4500", true},
      {"\n  # from mode2 -d /dev/lirc0\n\tspace 16777215\npulse 1", true},
      {"timeout 12000", true},
      {"+9000 -4500 +560", true},
      {"-4500 +9000", true},
      {"01 85 00 C2", false},
      {"\\9.00/4.50", false},
      {"R: 01 85", false},
      {"pulses 9000", false},
      {"+ 9000", false},
      {"# only a comment", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsModeTwoText(c.text), c.mode2) << c.text;
}

TEST(ModeTwo, KeywordAndBareFormsGiveTheSameTrain) {
  const Us expected = {9000, 4500, 560, 1690, 560};
  EXPECT_EQ(Read("pulse 9000\nspace 4500\npulse 560\nspace 1690\npulse 560\n")[0].durations_us,
            expected);
  EXPECT_EQ(Read("+9000 -4500\n+560  -1690\t+560")[0].durations_us, expected);
  EXPECT_EQ(Read("# comment\r\n\r\npulse 9000\r\n-4500\r\n+560 -1690 +560\r\n")[0].durations_us,
            expected);
  // The lines joined into one, as a timing file keeps timer data.
  EXPECT_EQ(Read("pulse 9000 space 4500 pulse 560 space 1690 pulse 560")[0].durations_us, expected);
  EXPECT_EQ(Read("pulse 9000 -4500 +560 space 1690 pulse 560 ")[0].durations_us, expected);
}

TEST(ModeTwo, RunsAddUpAndTheLeadingSpaceIsDropped) {
  const auto trains = Read(
      "space 50000\ntimeout 20000\npulse 300\npulse 200\nspace 10\n"
      "timeout 90\npulse 7");
  ASSERT_EQ(trains.size(), 1u);
  EXPECT_EQ(trains[0].durations_us, (Us{500, 100, 7}));
  EXPECT_EQ(trains[0].gap_after_us, 0);
}

TEST(ModeTwo, ASpaceOfOneHundredMillisecondsEndsATrain) {
  const auto trains = Read(
      "pulse 1\nspace 99999\npulse 2\nspace 60000\ntimeout 40000\npulse 3\nspace 40\n"
      "space 200000\n");
  ASSERT_EQ(trains.size(), 2u);
  EXPECT_EQ(trains[0].durations_us, (Us{1, 99999, 2}));
  EXPECT_EQ(trains[0].gap_after_us, 100000);
  EXPECT_EQ(trains[1].durations_us, (Us{3}));
  EXPECT_EQ(trains[1].gap_after_us, 200040);
}

TEST(ModeTwo, ABadLineIsADataErrorWithItsLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"pulse 9000\nspace x\n", "Data error space x! Index 2"},
      {"pulse 9000\n\n# c\n  pulse 1 2  \n", "Data error pulse 1 2! Index 4"},
      {"pulse -5", "Data error pulse -5! Index 1"},
      {"pulse", "Data error pulse! Index 1"},
      {"pulse 2147483648", "Data error pulse 2147483648! Index 1"},
      {"+9000 -4500 4500", "Data error +9000 -4500 4500! Index 1"},
      {"+9000\n+-1", "Data error +-1! Index 2"},
      {"mark 9000", "Data error mark 9000! Index 1"},
  };
  for (const Case& c : cases) {
    RecordingPrompter prompter;
    EXPECT_FALSE(ReadModeTwo(c.text, prompter)) << c.text;
    EXPECT_EQ(prompter.errors, std::vector<std::string>{c.error}) << c.text;
  }
  // A long bad line is quoted only in part.
  RecordingPrompter prompter;
  EXPECT_FALSE(ReadModeTwo("pulse 1\n" + std::string(100000, 'x'), prompter));
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0], "Data error " + std::string(64, 'x') + "...! Index 2");
}

TEST(ModeTwo, DurationsTextIsExactAndAnalysesAsTheTextWould) {
  PulseTrain train;
  for (const double ms : testing::NecLikeFrame()) {
    train.durations_us.push_back(static_cast<std::int64_t>(ms * 1000 + 0.5));
  }
  train.durations_us[19] = 1687;  // the first 1 bit, a little short
  const std::string text = DurationsTextOf(train);
  EXPECT_EQ(text.substr(0, 28), "\\9.000/4.500\\0.560/0.560\\0.5");

  RecordingPrompter prompter;
  const TIRTime direct = AnalyseTrain(train, prompter);
  TIRTime parsed;
  ParseDurations(text, parsed, prompter);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(direct.Text, parsed.Text);
  EXPECT_EQ(direct.Logic, "00000000 11111111 00010010 11101101 ");
  EXPECT_EQ(testing::Kinds(direct), testing::Kinds(parsed));
  ASSERT_EQ(direct.Count, parsed.Count);
  for (std::size_t i = 0; i < direct.Times.size(); ++i) {
    EXPECT_EQ(direct.Times[i].Time, parsed.Times[i].Time) << i;
  }
  EXPECT_EQ(direct.Bit1, parsed.Bit1);
  EXPECT_EQ(direct.Threshold, parsed.Threshold);
}

TEST(ModeTwo, ForATimerDataMemoTheWholeCaptureIsOneDurationsText) {
  RecordingPrompter prompter;
  EXPECT_EQ(InputToDurations("space 5\n+1000 -2000 +3000 -150000 +4000 -5", kDefaultTimerPeriod,
                             prompter),
            "\\1.000/2.000\\3.000/150.000\\4.000/0.005");
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(InputToDurations("+1000 -2000\nspace", kDefaultTimerPeriod, prompter), "");
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Data error space! Index 2"});
}

}  // namespace
}  // namespace tavik
