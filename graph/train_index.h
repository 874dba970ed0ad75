// What a repaint needs to start drawing a pulse train at any duration: the
// running time, pen colour and byte count there, and every duration's left
// edge at the current zoom. Built once per record and once per zoom, so that a
// repaint walks only the durations that can touch the picture.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "decode/ir_time.h"

namespace tavik {

// Bits between two byte separators.
inline constexpr std::int32_t BitsPerGroup = 8;

// The drawing's state just before one duration, as the whole-train walk has it.
// Sixteen bytes: an index keeps one per duration.
struct TrainState {
  double running_time = 0;  // ms of all durations before this one
  std::int32_t byte_number = 0;
  std::uint8_t pen_kind = 0;  // colour of the pen: kind of the last classified duration
  // Bits since the last separator, 0 to BitsPerGroup - 1; -1 outside a run of bits.
  std::int8_t bit_count = -1;
};
static_assert(sizeof(TrainState) == 16);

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
  // What GraphWidth gives, summed with the edges.
  [[nodiscard]] double graph_width() const { return graph_width_; }
  // The state before duration `i` (0 to Count; Count gives the state at the tail).
  [[nodiscard]] TrainState StateBefore(std::int32_t i) const;
  // Left edge of duration `i` with the scroll position 0 (`i` = Count: the tail).
  [[nodiscard]] std::int64_t LeftEdge(std::int32_t i) const {
    return edges_[static_cast<std::size_t>(i)];
  }
  // One past the last duration drawn in duration `i`'s column when `i` is no
  // pixel wide at this zoom (the run of such durations it belongs to), else i + 1.
  [[nodiscard]] std::int32_t ColumnEnd(std::int32_t i) const;

  // A run of consecutive durations: first and one past the last.
  struct Range {
    std::int32_t first = 0;
    std::int32_t end = 0;
  };
  // The durations that reach into [left, right] with the scroll position 0,
  // as runs in train order. Negative durations turn the drawing back on
  // itself, so what reaches into a view need not be one run.
  [[nodiscard]] std::vector<Range> Overlapping(std::int64_t left, std::int64_t right) const;

 private:
  // The columns a stretch of the drawing reaches, leftmost and rightmost.
  struct Span {
    std::int64_t lo;
    std::int64_t hi;
  };
  // An empty leaf, past the end of the train.
  static constexpr Span kReachesNothing{std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min()};
  static constexpr std::size_t kBlock = 32;

  const TIRTime* record_ = nullptr;
  std::vector<TrainState> states_;  // before each duration, and at the tail
  std::vector<std::int64_t> edges_;
  // What the drawing draws as one: a duration at least a pixel wide, or a
  // run of consecutive durations that round to no width and so share one
  // column. Each unit's first duration, then Count; set with the zoom.
  std::vector<std::int32_t> unit_first_;
  // A complete binary tree over blocks of kBlock units: node k spans its
  // children 2k and 2k + 1; the blocks are the leaves from leaf_count_ on.
  // A query descends only into nodes that reach into the view, so a repaint
  // costs what it draws, whichever way the durations run, and a million
  // durations in one column cost one unit.
  std::vector<Span> spans_;
  std::size_t leaf_count_ = 0;
  double zoom_ = 0;
  double graph_width_ = 0;
};

}  // namespace tavik
