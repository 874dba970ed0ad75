// What a repaint needs to start drawing a pulse train at any duration: the
// running time, pen colour and byte count there, and every duration's left
// edge at the current zoom. Built once per record and once per zoom, so that a
// repaint walks only the durations that can touch the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/ir_time.h"

namespace tavik {

// Bits between two byte separators.
inline constexpr std::int32_t BitsPerGroup = 8;

// The drawing's state just before one duration, as the whole-train walk has it.
struct TrainState {
  double running_time = 0;    // ms of all durations before this one
  std::uint8_t pen_kind = 0;  // colour of the pen: kind of the last classified duration
  std::int32_t bit_count = -1;
  std::int32_t byte_number = 0;
};

// The state before the first duration: nothing run, the red pen, no bits.
inline constexpr TrainState kTrainStartState{};

// Advances `state` over `item` at `position` of a train of `protocol`.
// Returns true when a byte separator stands at the item's left edge.
bool StepTrainState(TrainState& state, const TIRTimeItem& item, std::int32_t position,
                    std::uint8_t protocol);

class TrainIndex {
 public:
  TrainIndex() = default;
  explicit TrainIndex(const TIRTime& record);

  // Recomputes the left edges when `zoom` differs from the last one.
  void SetZoom(double zoom);

  [[nodiscard]] double zoom() const { return zoom_; }
  [[nodiscard]] double graph_width() const { return graph_width_; }
  // The state before duration `i` (0 to Count; Count gives the state at the tail).
  [[nodiscard]] TrainState StateBefore(std::int32_t i) const;
  // Left edge of duration `i` with the scroll position 0 (`i` = Count: the tail).
  [[nodiscard]] std::int64_t LeftEdge(std::int32_t i) const {
    return edges_[static_cast<std::size_t>(i)];
  }
  // False when some duration is negative: the edges then do not grow, and a
  // repaint walks the whole train.
  [[nodiscard]] bool edges_ascend() const { return edges_ascend_; }

  // First and one past the last duration that reach into [left, right] with the
  // scroll position 0. Only meaningful while edges_ascend().
  struct Range {
    std::int32_t first = 0;
    std::int32_t end = 0;
  };
  [[nodiscard]] Range Overlapping(std::int64_t left, std::int64_t right) const;

 private:
  const TIRTime* record_ = nullptr;
  std::vector<TrainState> states_;  // before each duration, and at the tail
  std::vector<std::int64_t> edges_;
  double zoom_ = 0;
  double graph_width_ = 0;
  bool edges_ascend_ = true;
};

}  // namespace tavik
