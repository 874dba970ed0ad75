// What every reader of another tool's format must hold on any input: made
// plain first as at the door, it either refuses with a message and no trains,
// or gives trains of positive durations that the durations reader takes whole
// and the decoder analyses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decode/durations.h"
#include "decode/input_formats.h"
#include "support/recording_prompter.h"

namespace tavik::fuzz {

inline void CheckTrainsReader(bool (*recognise)(std::string_view), TrainsReader read,
                              const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  MakeInputPlain(text);
  (void)recognise(text);
  const TrainsReading reading = read(text);
  if (!reading.error.empty()) {
    if (!reading.trains.empty() || reading.error.rfind("line ", 0) != 0) std::abort();
    return;
  }
  for (const NamedTrain& named : reading.trains) {
    for (const std::int64_t us : named.train.durations_us) {
      if (us <= 0) std::abort();
    }
    if (named.train.gap_after_us < 0) std::abort();
    tavik::testing::RecordingPrompter parse;
    TIRTime record;
    ParseDurations(DurationsTextOf(named.train), record, parse);
    if (!parse.errors.empty() || record.Times.size() != named.train.durations_us.size()) {
      std::abort();
    }
    tavik::testing::RecordingPrompter analyse;
    (void)AnalyseTrain(named.train, analyse);
  }
}

}  // namespace tavik::fuzz
