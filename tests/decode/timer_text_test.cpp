// Text given as timer data, as "Calc" and tavik-decode read it: which format it
// is, the "R: " prefixes of log lines, a byte-order mark, any line ends, and a
// malformed line reported in the terms of the format it belongs to.
#include "decode/timer_text.h"

#include <gtest/gtest.h>

#include "decode/input_formats.h"
#include "decode/timer_data.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::RecordingPrompter;

struct TextCase {
  std::string text;
  TimerTextForm form;
  std::string durations;  // what "Calc" puts into the durations memo
  std::vector<std::string> errors;
};

TEST(TimerText, RecognisedAndReadAsItsOwnFormat) {
  constexpr auto kTimer = TimerTextForm::kTimerData;
  constexpr auto kModeTwo = TimerTextForm::kModeTwo;
  const TextCase cases[] = {
      // Mode2 only when the first data line is a whole mode2 line.
      {"-1 5F 00 14 0 30", kTimer, "", {"Data error -1 5F! Index 0", "00 14 0 30"}},
      {"+9000 -4500", kModeTwo, "\\9.000/4.500", {}},
      {"- 5", kTimer, "", {"Data error - 5! Index 0"}},
      {"pulse", kTimer, "", {"Data error pulse ! Index 0"}},
      {"pulse 9000 x", kTimer, "", {"Data error pulse 9000! Index 0", "x"}},
      {"# one press\n\npulse 9000\nspace 4500\npulse 560", kModeTwo, "\\9.000/4.500\\0.560", {}},
      {"\xEF\xBB\xBFpulse 9000\nspace 4500\npulse 560", kModeTwo, "\\9.000/4.500\\0.560", {}},
      {"pulse 9000\rspace 4500\rpulse 560\r", kModeTwo, "\\9.000/4.500\\0.560", {}},
      {"+9000 -4500\r\n+560 -x", kModeTwo, "", {"Data error +560 -x! Index 2"}},
      // Timer data copied from the log, with any line ends and a byte-order mark.
      {"R: 01 85 00 C2\nR: 00 18 00 49", kTimer, "\\9.00/4.49\\0.56/1.69", {}},
      {"  R: 01 85\r\nR: 00 C2", kTimer, "\\9.00/4.49", {}},
      {"R: 01 85\rR: 00 C2\r", kTimer, "\\9.00/4.49", {}},
      {"\xEF\xBB\xBF"
       "01 85 00 C2",
       kTimer,
       "\\9.00/4.49",
       {}},
  };
  for (const TextCase& c : cases) {
    std::string plain = c.text;
    MakeInputPlain(plain);
    EXPECT_EQ(RecogniseTimerText(plain), c.form) << c.text;
    RecordingPrompter prompter;
    EXPECT_EQ(InputToDurations(c.text, kDefaultTimerPeriod, prompter), c.durations) << c.text;
    EXPECT_EQ(prompter.errors, c.errors) << c.text;
  }
}

TEST(TimerText, AReadingSaysWhetherTheTextWasReadWhole) {
  RecordingPrompter prompter;
  const TimerTextReading timer = ReadTimerText(" R: 01 85\nR: 00 C2 \n", TimerTextForm::kTimerData,
                                               kDefaultTimerPeriod, prompter);
  EXPECT_EQ(timer.timer_data, "01 85 00 C2");
  EXPECT_EQ(timer.durations, "\\9.00/4.49");
  EXPECT_TRUE(timer.read_whole);

  const TimerTextReading bad =
      ReadTimerText("01 85 00 XX", TimerTextForm::kTimerData, kDefaultTimerPeriod, prompter);
  EXPECT_EQ(bad.durations, "\\9.00");
  EXPECT_FALSE(bad.read_whole);

  const TimerTextReading trains = ReadTimerText(
      "pulse 1\nspace 100000\npulse 2", TimerTextForm::kModeTwo, kDefaultTimerPeriod, prompter);
  EXPECT_EQ(trains.trains.size(), 2u);
  EXPECT_TRUE(trains.read_whole);
  EXPECT_FALSE(
      ReadTimerText("pulse x", TimerTextForm::kModeTwo, kDefaultTimerPeriod, prompter).read_whole);

  // Blank timer data is nothing to convert, and no error.
  const std::size_t errors = prompter.errors.size();
  EXPECT_TRUE(
      ReadTimerText(" \n ", TimerTextForm::kTimerData, kDefaultTimerPeriod, prompter).read_whole);
  EXPECT_EQ(prompter.errors.size(), errors);
}

}  // namespace
}  // namespace tavik
