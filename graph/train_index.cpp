// The per-record and per-zoom index that lets a repaint skip what it cannot see.
#include "graph/train_index.h"

#include <algorithm>
#include <array>
#include <bit>

#include "graph/graph_geometry.h"

namespace tavik {

bool StepTrainState(TrainState& state, const TIRTimeItem& item, std::int32_t position,
                    std::uint8_t protocol) {
  state.running_time += item.Time;
  bool separator = false;
  if (protocol != 0) {
    // Protocol 3 carries its bits in the spaces (odd positions), the others in the marks.
    const bool examined = (position % 2 == 1) == (protocol == 3);
    if (examined) {
      if (item.Kind != kKindBit) {
        state.bit_count = -1;
      } else {
        // Counted round the group: only where a group starts matters.
        state.bit_count = static_cast<std::int8_t>((state.bit_count + 1) % BitsPerGroup);
        if (state.bit_count == 0) {
          separator = true;
          ++state.byte_number;
        }
      }
    }
  }
  if (item.Kind != kKindUnclassified) state.pen_kind = item.Kind;
  return separator;
}

TrainIndex::TrainIndex(const TIRTime& record) : record_(&record) {
  const auto count = static_cast<std::size_t>(record.Count);
  states_.resize(count + 1);
  TrainState* next = states_.data();
  TrainState state = kTrainStartState;
  *next++ = state;
  for (std::size_t i = 0; i < count; ++i) {
    StepTrainState(state, record.Times[i], static_cast<std::int32_t>(i), record.Protocol);
    *next++ = state;
  }
  edges_.resize(count + 1);
}

void TrainIndex::SetZoom(double zoom) {
  if (record_ == nullptr || zoom == zoom_) return;
  zoom_ = zoom;
  const auto count = static_cast<std::size_t>(record_->Count);
  // One pass for the edges and the units, one over the units for the blocks'
  // spans: a zoom step at a million durations has to stay well under a frame.
  unit_first_.clear();
  std::int64_t x = kTrainStart;
  bool in_column_run = false;
  for (std::size_t i = 0; i < count; ++i) {
    edges_[i] = x;
    const std::int64_t w = PixelWidth(record_->Times[i].Time, zoom);
    if (w != 0 || !in_column_run) unit_first_.push_back(static_cast<std::int32_t>(i));
    in_column_run = w == 0;
    x += w;
  }
  edges_[count] = x;
  const std::size_t units = unit_first_.size();
  unit_first_.push_back(static_cast<std::int32_t>(count));

  const std::size_t blocks = (units + kBlock - 1) / kBlock;
  leaf_count_ = std::bit_ceil(std::max<std::size_t>(blocks, 1));
  spans_.assign(2 * leaf_count_, kReachesNothing);
  Span* leaf = spans_.data() + leaf_count_;
  for (std::size_t first = 0; first < units; first += kBlock, ++leaf) {
    const std::size_t end = std::min(first + kBlock, units);
    // The edges from the block's first to its last: every column it draws in.
    const std::int64_t start = edges_[static_cast<std::size_t>(unit_first_[first])];
    Span span{start, start};
    const auto last = static_cast<std::size_t>(unit_first_[end]);
    for (std::size_t i = static_cast<std::size_t>(unit_first_[first]) + 1; i <= last; ++i) {
      span.lo = std::min(span.lo, edges_[i]);
      span.hi = std::max(span.hi, edges_[i]);
    }
    *leaf = span;
  }
  for (std::size_t node = leaf_count_ - 1; node >= 1; --node) {
    const Span& left = spans_[2 * node];
    const Span& right = spans_[2 * node + 1];
    spans_[node] = Span{std::min(left.lo, right.lo), std::max(left.hi, right.hi)};
  }
  graph_width_ = count == 0 ? 0 : static_cast<double>(x - kTrainStart + kTrainMargins);
}

std::int32_t TrainIndex::ColumnEnd(std::int32_t i) const {
  if (unit_first_.empty()) return i + 1;
  // The first unit that starts after i is the one after i's own.
  return *std::upper_bound(unit_first_.begin(), unit_first_.end() - 1, i);
}

TrainState TrainIndex::StateBefore(std::int32_t i) const {
  return states_[static_cast<std::size_t>(i)];
}

std::vector<TrainIndex::Range> TrainIndex::Overlapping(std::int64_t left,
                                                       std::int64_t right) const {
  std::vector<Range> runs;
  if (record_ == nullptr || spans_.empty()) return runs;
  const auto reaches = [left, right](std::int64_t lo, std::int64_t hi) {
    return hi >= left && lo <= right;
  };
  // Depth first, the left child first, so that the runs come out in train
  // order. A node's children replace it: the stack never holds more than the
  // tree is deep, plus one.
  std::array<std::size_t, 64> pending{};
  std::size_t size = 0;
  pending[size++] = 1;
  while (size > 0) {
    const std::size_t node = pending[--size];
    if (!reaches(spans_[node].lo, spans_[node].hi)) continue;
    if (node < leaf_count_) {
      pending[size++] = 2 * node + 1;
      pending[size++] = 2 * node;
      continue;
    }
    const std::size_t first_unit = (node - leaf_count_) * kBlock;
    const std::size_t end_unit = std::min(first_unit + kBlock, unit_first_.size() - 1);
    for (std::size_t u = first_unit; u < end_unit; ++u) {
      // A unit spans the edges of its first duration to its end: leftwards
      // when negative, one column for a run of durations of no width.
      const auto first = static_cast<std::size_t>(unit_first_[u]);
      const auto end = static_cast<std::size_t>(unit_first_[u + 1]);
      if (!reaches(std::min(edges_[first], edges_[end]), std::max(edges_[first], edges_[end]))) {
        continue;
      }
      const auto index = static_cast<std::int32_t>(first);
      if (!runs.empty() && runs.back().end == index) {
        runs.back().end = static_cast<std::int32_t>(end);
      } else {
        runs.push_back(Range{index, static_cast<std::int32_t>(end)});
      }
    }
  }
  return runs;
}

}  // namespace tavik
