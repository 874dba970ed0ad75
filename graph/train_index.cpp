// The per-record and per-zoom index that lets a repaint skip what it cannot see.
#include "graph/train_index.h"

#include <algorithm>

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
}

void TrainIndex::SetZoom(double zoom) {
  if (record_ == nullptr || zoom == zoom_) return;
  zoom_ = zoom;
  std::int64_t x = kTrainStart;
  edges_ascend_ = true;
  const auto count = static_cast<std::size_t>(record_->Count);
  // One pass for the edges and GraphWidth's unrounded sum: a zoom step at a
  // million durations has to stay well under a frame.
  long double unrounded = 0;
  for (std::size_t i = 0; i < count; ++i) {
    edges_[i] = x;
    const double time = record_->Times[i].Time;
    unrounded += static_cast<long double>(time) * zoom;
    const std::int64_t w = PixelWidth(time, zoom);
    if (w < 0) edges_ascend_ = false;
    x += w;
  }
  edges_[count] = x;
  graph_width_ = count == 0 ? 0 : static_cast<double>(unrounded + 100);
}

TrainState TrainIndex::StateBefore(std::int32_t i) const {
  return states_[static_cast<std::size_t>(i)];
}

TrainIndex::Range TrainIndex::Overlapping(std::int64_t left, std::int64_t right) const {
  // Duration i spans edges_[i] to edges_[i + 1].
  const auto count = static_cast<std::int32_t>(edges_.size()) - 1;
  const auto right_edges_begin = edges_.begin() + 1;
  const auto first = std::lower_bound(right_edges_begin, edges_.end(), left) - right_edges_begin;
  const auto end = std::upper_bound(edges_.begin(), edges_.end() - 1, right) - edges_.begin();
  Range range{static_cast<std::int32_t>(first), static_cast<std::int32_t>(end)};
  range.first = std::min(range.first, count);
  range.end = std::max(range.end, range.first);
  return range;
}

}  // namespace tavik
