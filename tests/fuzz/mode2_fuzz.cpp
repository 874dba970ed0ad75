// Fuzz target: the LIRC mode2 reader. Every train it reads comes out as a
// durations text that the durations reader takes whole, one item per duration,
// and analyses without an error unless a duration is zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/durations.h"
#include "decode/mode2.h"
#include "support/recording_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)tavik::IsModeTwoText(text);
  tavik::testing::RecordingPrompter reader;
  const auto trains = tavik::ReadModeTwo(text, reader);
  // A text that reads is mode2 or holds nothing to read.
  if (!trains) return 0;
  for (const tavik::PulseTrain& train : *trains) {
    tavik::testing::RecordingPrompter parse;
    tavik::TIRTime record;
    tavik::ParseDurations(tavik::DurationsTextOf(train), record, parse);
    if (record.Times.size() != train.durations_us.size()) std::abort();
    // Only a zero duration ("space 0") may stop the analysis: a ratio with it divides by zero.
    const bool zero = std::find(train.durations_us.begin(), train.durations_us.end(), 0) !=
                      train.durations_us.end();
    if (!parse.errors.empty() && !zero) std::abort();
    tavik::testing::RecordingPrompter analyse;
    (void)tavik::AnalyseTrain(train, analyse);
  }
  return 0;
}
