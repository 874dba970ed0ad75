#include "lirc/train_splitter.h"

#include <linux/lirc.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace tavik {
namespace {

std::int32_t Clamped(std::int64_t us) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(us, std::numeric_limits<std::int32_t>::max()));
}

bool EndsInMark(const LircTrain& train) {
  return train.durations_us.size() % 2 == 1;
}

}  // namespace

TrainSplitter::TrainSplitter(std::int64_t gap_us) : gap_us_(gap_us) {}

void TrainSplitter::Take(std::span<const std::uint32_t> samples, std::vector<LircTrain>& done) {
  for (const std::uint32_t sample : samples) {
    const std::uint32_t value = sample & LIRC_VALUE_MASK;
    switch (LIRC_MODE2(sample)) {
      case LIRC_MODE2_PULSE:
        if (value == 0) {
          ++train_.absurd_samples;
        } else {
          Pulse(value);
          if (train_.durations_us.size() >= kMostTrainDurations) {
            train_.cut = true;
            End(0, done);
          }
        }
        break;
      case LIRC_MODE2_SPACE:
        if (value == 0) {
          ++train_.absurd_samples;
        } else {
          Space(value, done);
        }
        break;
      case LIRC_MODE2_TIMEOUT:
        End(trailing_space_us_ + value, done);
        break;
      case LIRC_MODE2_FREQUENCY:
        // Receivers report the carrier after the train's marks, some only after
        // its timeout: then it belongs to the train just ended.
        if (!train_.durations_us.empty()) {
          train_.carrier_hz = value;
        } else if (!done.empty() && !done.back().carrier_hz) {
          done.back().carrier_hz = value;
        } else {
          carrier_hz_ = value;
        }
        break;
      case LIRC_MODE2_OVERFLOW:
        // The receiver dropped samples: what came before is no whole capture.
        train_.overflow = true;
        if (!train_.durations_us.empty()) End(0, done);
        break;
      default:
        ++train_.absurd_samples;
    }
  }
}

void TrainSplitter::Pulse(std::uint32_t us) {
  std::vector<std::int32_t>& durations = train_.durations_us;
  if (durations.empty() && carrier_hz_) {
    train_.carrier_hz = std::exchange(carrier_hz_, std::nullopt);
  }
  if (trailing_space_us_ > 0) {
    durations.push_back(Clamped(std::exchange(trailing_space_us_, 0)));
    durations.push_back(static_cast<std::int32_t>(us));
  } else if (EndsInMark(train_)) {
    durations.back() = Clamped(std::int64_t{durations.back()} + us);
  } else {
    durations.push_back(static_cast<std::int32_t>(us));
  }
}

void TrainSplitter::Space(std::uint32_t us, std::vector<LircTrain>& done) {
  if (train_.durations_us.empty()) return;  // silence before a capture is no part of it
  trailing_space_us_ += us;
  if (trailing_space_us_ >= gap_us_) End(trailing_space_us_, done);
}

void TrainSplitter::End(std::int64_t gap_us, std::vector<LircTrain>& done) {
  trailing_space_us_ = 0;
  if (train_.durations_us.empty()) return;
  train_.gap_after_us = gap_us;
  done.push_back(std::move(train_));
  train_ = LircTrain{};
}

std::optional<LircTrain> TrainSplitter::TakeUnfinished() {
  trailing_space_us_ = 0;
  if (train_.durations_us.empty()) return std::nullopt;
  LircTrain unfinished = std::move(train_);
  train_ = LircTrain{};
  unfinished.cut = true;
  return unfinished;
}

}  // namespace tavik
