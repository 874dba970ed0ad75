// Sending a train through a /dev/lircN device that sends pulses. Every limit
// the kernel puts on a write is checked on the whole train before anything is
// written, so a train is sent whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "decode/ir_time.h"
#include "lirc/lirc_device.h"
#include "lirc/lirc_error.h"

namespace tavik {

// The kernel's limits on one write of pulses and spaces: an odd number of
// values (a mark first and last), at most this many, none zero, all of them
// together no longer than this.
inline constexpr std::size_t kMostValuesPerWrite = 1024;
inline constexpr std::int64_t kLongestWriteUs = 500000;
// A train longer than one write is sent in pieces parted at spaces at least
// this long, each space waited out between the writes.
inline constexpr std::int64_t kShortestPartingSpaceUs = 10000;

struct SendPiece {
  std::vector<std::uint32_t> values_us;  // one write: mark, space, ..., mark
  std::int64_t space_after_us = 0;       // waited out before the next piece
};

// The train in writes the kernel takes, or why it cannot be sent: a duration
// of no length, negative or beyond the device's reach, a mark longer than a
// write may last, a frame too long for one write. A space at the end is left
// off (it is silence).
[[nodiscard]] LircResult<std::vector<SendPiece>> PlanSend(
    std::span<const std::int64_t> durations_us);

// The record's durations (ms) in microseconds, rounded; a duration that is no
// finite number becomes -1, which PlanSend refuses.
[[nodiscard]] std::vector<std::int64_t> MicrosecondsOf(const TIRTime& record);

struct SendSettings {
  std::optional<std::uint32_t> carrier_hz;          // set where the device lets it be set
  std::optional<std::uint32_t> duty_cycle_percent;  // likewise
};

struct SendOutcome {
  std::optional<LircError> error;  // nothing was sent when it comes before the first write
  std::vector<std::string> notes;  // settings the device does not take, said plainly
};

class LircSender {
 public:
  [[nodiscard]] static LircResult<LircSender> Open(const std::string& path);

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::uint32_t features() const { return features_; }

  // Sets the carrier and duty cycle, then writes the pieces, each in one write
  // that returns when it is on the air. It blocks for the train's length: the
  // window side runs it on a worker thread.
  [[nodiscard]] SendOutcome Send(const std::vector<SendPiece>& pieces,
                                 const SendSettings& settings);

 private:
  LircSender(std::string path, LircDescriptor descriptor, std::uint32_t features);

  std::string path_;
  LircDescriptor descriptor_;
  std::uint32_t features_ = 0;
};

}  // namespace tavik
