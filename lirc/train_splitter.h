// Cuts a lirc receiver's stream of 32-bit mode2 samples into trains: one train
// per capture, ended by the receiver's timeout sample or by a space as long as
// the gap that parts captures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lirc/lirc_train.h"

namespace tavik {

// A train is ended by force at this length, so a receiver that never falls
// silent cannot fill the memory.
inline constexpr std::size_t kMostTrainDurations = 1'000'000;

class TrainSplitter {
 public:
  // `gap_us`: a space at least this long ends a train (Tavik's usual 100 ms).
  explicit TrainSplitter(std::int64_t gap_us);

  // Takes samples in the order the device gave them; every train they complete
  // is appended to `done`.
  void Take(std::span<const std::uint32_t> samples, std::vector<LircTrain>& done);

  // The train begun and not yet ended, ended now as cut (the device went away);
  // nothing when none was begun.
  [[nodiscard]] std::optional<LircTrain> TakeUnfinished();

 private:
  void Pulse(std::uint32_t us);
  void Space(std::uint32_t us, std::vector<LircTrain>& done);
  void End(std::int64_t gap_us, std::vector<LircTrain>& done);

  std::int64_t gap_us_;
  LircTrain train_;
  std::int64_t trailing_space_us_ = 0;       // a space after the last mark, not yet known to end it
  std::optional<std::uint32_t> carrier_hz_;  // measured before the train's first mark
};

}  // namespace tavik
