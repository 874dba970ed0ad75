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
        ++state.bit_count;
        if (state.bit_count % BitsPerGroup == 0) {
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
  states_.reserve(count + 1);
  TrainState state = kTrainStartState;
  states_.push_back(state);
  for (std::size_t i = 0; i < count; ++i) {
    StepTrainState(state, record.Times[i], static_cast<std::int32_t>(i), record.Protocol);
    states_.push_back(state);
  }
  edges_.resize(count + 1);
  const std::size_t blocks = (count + kBlock - 1) / kBlock;
  leaf_count_ = std::bit_ceil(std::max<std::size_t>(blocks, 1));
  spans_.assign(2 * leaf_count_, kReachesNothing);
}

void TrainIndex::SetZoom(double zoom) {
  if (record_ == nullptr || zoom == zoom_) return;
  zoom_ = zoom;
  const auto count = static_cast<std::size_t>(record_->Count);
  // One pass for the edges, the blocks' spans and the drawing's width: a zoom
  // step at a million durations has to stay well under a frame.
  std::int64_t x = kTrainStart;
  Span* leaf = spans_.data() + leaf_count_;
  for (std::size_t first = 0; first < count; first += kBlock, ++leaf) {
    const std::size_t end = std::min(first + kBlock, count);
    Span span{x, x};
    for (std::size_t i = first; i < end; ++i) {
      edges_[i] = x;
      x += PixelWidth(record_->Times[i].Time, zoom);
      span.lo = std::min(span.lo, x);
      span.hi = std::max(span.hi, x);
    }
    *leaf = span;
  }
  edges_[count] = x;
  for (std::size_t node = leaf_count_ - 1; node >= 1; --node) {
    const Span& left = spans_[2 * node];
    const Span& right = spans_[2 * node + 1];
    spans_[node] = Span{std::min(left.lo, right.lo), std::max(left.hi, right.hi)};
  }
  graph_width_ = count == 0 ? 0 : static_cast<double>(x - kTrainStart + kTrainMargins);
}

TrainState TrainIndex::StateBefore(std::int32_t i) const {
  return states_[static_cast<std::size_t>(i)];
}

std::vector<TrainIndex::Range> TrainIndex::Overlapping(std::int64_t left,
                                                       std::int64_t right) const {
  std::vector<Range> runs;
  if (record_ == nullptr) return runs;
  const auto reaches = [left, right](std::int64_t lo, std::int64_t hi) {
    return hi >= left && lo <= right;
  };
  const auto count = static_cast<std::size_t>(record_->Count);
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
    const std::size_t first = (node - leaf_count_) * kBlock;
    const std::size_t end = std::min(first + kBlock, count);
    for (std::size_t i = first; i < end; ++i) {
      // Duration i spans edges_[i] to edges_[i + 1], leftwards when negative.
      if (!reaches(std::min(edges_[i], edges_[i + 1]), std::max(edges_[i], edges_[i + 1]))) {
        continue;
      }
      const auto index = static_cast<std::int32_t>(i);
      if (!runs.empty() && runs.back().end == index) {
        ++runs.back().end;
      } else {
        runs.push_back(Range{index, index + 1});
      }
    }
  }
  return runs;
}

}  // namespace tavik
