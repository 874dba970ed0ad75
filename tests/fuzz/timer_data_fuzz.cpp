// Fuzz target: timer data conversion, then the durations line it writes,
// which must always read back without an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/durations.h"
#include "decode/timer_data.h"
#include "support/recording_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte answers the long-first-duration question.
  tavik::testing::RecordingPrompter prompter;
  prompter.answers.push_back((data[0] & 1) != 0);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string line = tavik::ConvertTimerData(text, tavik::kDefaultTimerPeriod, prompter);
  if (line.empty()) return 0;
  tavik::testing::RecordingPrompter parse_prompter;
  tavik::TIRTime record;
  tavik::ParseDurations(line, record, parse_prompter);
  // A zero second duration is the decoder's own report; nothing else may fail.
  for (const auto& error : parse_prompter.errors) {
    if (error != "Floating point division by zero" && error != "Invalid floating point operation") {
      std::abort();
    }
  }
  return 0;
}
