// One capture from a lirc receiver: the durations of a train, and what the
// receiver said about it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct LircTrain {
  std::vector<std::int32_t> durations_us;   // mark first, marks and spaces alternating
  std::optional<std::uint32_t> carrier_hz;  // where the receiver measured it
  std::int64_t gap_after_us = 0;            // the silence that ended it; 0 when it was cut
  bool overflow = false;  // the receiver's buffer overflowed: samples of it were lost
  bool cut = false;       // ended by the device going away or by its length, not by silence
  std::uint32_t absurd_samples = 0;  // samples of no known kind or of no length, left out
};

// "67 durations, 38.0 kHz, nec:0x48 x3": the length, the measured carrier and
// the codes named in it, with what went wrong said at the end.
[[nodiscard]] std::string TrainSummary(const LircTrain& train);
// The same with the codes already named (CodesSummary of the train), so that a
// caller that keeps the names does not recognise the train twice.
[[nodiscard]] std::string TrainSummary(const LircTrain& train, const std::string& codes);

// The log's line for a train received on the device at `device_path`:
// "IR lirc0: " and its summary.
[[nodiscard]] std::string ReceivedTrainLine(const std::string& device_path, const LircTrain& train);
[[nodiscard]] std::string ReceivedTrainLine(const std::string& device_path, const LircTrain& train,
                                            const std::string& codes);

// The codes named in the train, as the recogniser names them ("nec:0x48 x3").
[[nodiscard]] std::string NamedCodes(const LircTrain& train);

// The train as a durations text in milliseconds to the microsecond
// ("\9.000/4.500\0.560"), as the Decode Line window takes it.
[[nodiscard]] std::string DurationsText(const LircTrain& train);

}  // namespace tavik
