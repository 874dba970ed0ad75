// LIRC's transmitter, step by step: header, lead, pre_data, the code,
// post_data, trail and foot, the durations merged as a receiver sees them.
#include <algorithm>

#include "decode/lircd_remote.h"
#include "decode/mode2.h"

namespace tavik {
namespace {

// One frame as LIRC builds it: marks and spaces that follow each other add up,
// a space before the first mark is dropped, and so is the space at the end.
class FrameBuffer {
 public:
  void Mark(std::int64_t us) { Add(us, true); }
  void Space(std::int64_t us) { Add(us, false); }

  // The frame ending in its last mark, and the sum of what it sends.
  [[nodiscard]] std::vector<std::int64_t> Finish() {
    if (!durations_.empty() && durations_.size() % 2 == 0) durations_.pop_back();
    return std::move(durations_);
  }

 private:
  void Add(std::int64_t us, bool mark) {
    if (us <= 0) return;
    const bool last_is_mark = durations_.size() % 2 == 1;
    if (durations_.empty() && !mark) return;
    if (last_is_mark == mark) {
      durations_.back() += us;
    } else {
      durations_.push_back(us);
    }
  }

  std::vector<std::int64_t> durations_;
};

std::uint64_t Reversed(std::uint64_t value, int bits) {
  std::uint64_t out = 0;
  for (int i = 0; i < bits; ++i, value >>= 1) out = out << 1 | (value & 1);
  return out;
}

int BitsSet(std::uint64_t mask) {
  int count = 0;
  for (; mask != 0; mask &= mask - 1) ++count;
  return count;
}

// A remote without a gap still parts its frames, by the silence that ends a train.
std::int64_t Known(std::int64_t gap_us) {
  return gap_us > 0 ? gap_us : kTrainGapUs;
}

class Sender {
 public:
  explicit Sender(const LircdRemote& remote) : remote_(remote) {}

  std::vector<std::int64_t> Frame(const LircdCode& code, bool repeat) {
    FrameBuffer frame;
    if (remote_.encoding == LircEncoding::kRaw) {
      for (std::size_t i = 0; i < code.raw_us.size(); ++i) {
        if (i % 2 == 0) {
          frame.Mark(code.raw_us[i]);
        } else {
          frame.Space(code.raw_us[i]);
        }
      }
      return frame.Finish();
    }
    if (repeat && remote_.repeat.Present()) {
      if (remote_.repeat_header) Pair(frame, remote_.header);
      frame.Mark(remote_.plead);
      Pair(frame, remote_.repeat);
      frame.Mark(remote_.ptrail);
      return frame.Finish();
    }
    if (!repeat || !remote_.no_head_rep) Pair(frame, remote_.header);
    frame.Mark(remote_.plead);
    if (remote_.pre_data_bits > 0) {
      Data(frame, remote_.pre_data, remote_.pre_data_bits, 0);
      if (remote_.pre.mark > 0 && remote_.pre.space > 0) Pair(frame, remote_.pre);
    }
    Data(frame, code.code, remote_.bits, remote_.pre_data_bits);
    if (remote_.post_data_bits > 0) {
      if (remote_.post.mark > 0 && remote_.post.space > 0) Pair(frame, remote_.post);
      Data(frame, remote_.post_data, remote_.post_data_bits, remote_.pre_data_bits + remote_.bits);
    }
    frame.Mark(remote_.ptrail);
    if (!repeat || !remote_.no_foot_rep) {
      frame.Space(remote_.foot.space);
      frame.Mark(remote_.foot.mark);
    }
    return frame.Finish();
  }

  // The space after a frame of `length_us`: the rest of the period for a
  // CONST_LENGTH remote, else the gap (the repeat gap after a repeat frame).
  [[nodiscard]] std::int64_t GapAfter(std::int64_t length_us, bool repeat) const {
    if (remote_.const_length) {
      // Without the header of a first frame when repeats go without one.
      if (!repeat && remote_.no_head_rep) length_us -= remote_.header.mark + remote_.header.space;
      return Known(remote_.gap > length_us ? remote_.gap - length_us : remote_.gap);
    }
    if (repeat && remote_.repeat_gap > 0 && remote_.repeat.Present()) return remote_.repeat_gap;
    return Known(remote_.gap);
  }

 private:
  static void Pair(FrameBuffer& frame, const LircPair& pair) {
    frame.Mark(pair.mark);
    frame.Space(pair.space);
  }

  // `bits` bits of `data`, most significant first (least with REVERSE);
  // `done` bits of the remote went before them, which places them under the
  // toggle and rc6 masks.
  void Data(FrameBuffer& frame, std::uint64_t data, int bits, int done) const {
    if (!remote_.reverse) data = Reversed(data, bits);
    const int all_bits = remote_.AllBits();
    const bool one_toggle_bit = BitsSet(remote_.toggle_bit_mask) == 1;
    for (int i = 0; i < bits; ++i, data >>= 1) {
      const int place = all_bits - 1 - done - i;
      const std::uint64_t mask = place >= 0 && place < 64 ? std::uint64_t{1} << place : 0;
      // A first press: the toggle state is the whole mask.
      if ((mask & remote_.toggle_bit_mask) != 0) data = one_toggle_bit ? (data | 1) : (data ^ 1);
      const bool biphase = remote_.encoding != LircEncoding::kSpace;
      const std::int64_t times = (mask & remote_.rc6_mask) != 0 ? 2 : 1;
      if ((data & 1) != 0) {
        if (biphase) {
          frame.Space(times * remote_.one.space);
          frame.Mark(times * remote_.one.mark);
        } else {
          frame.Mark(remote_.one.mark);
          frame.Space(remote_.one.space);
        }
      } else {
        frame.Mark(times * remote_.zero.mark);
        frame.Space(times * remote_.zero.space);
      }
    }
  }

  const LircdRemote& remote_;
};

}  // namespace

std::vector<LircFrame> LircdCodeFrames(const LircdRemote& remote, const LircdCode& code,
                                       int repeats) {
  Sender sender(remote);
  std::vector<LircFrame> frames;
  for (int i = 0; i <= std::max(repeats, 0); ++i) {
    const bool repeat = i > 0;
    LircFrame frame{sender.Frame(code, repeat), 0};
    if (frame.durations_us.empty()) continue;
    std::int64_t length = 0;
    for (const std::int64_t us : frame.durations_us) length += us;
    frame.gap_us = sender.GapAfter(length, repeat);
    frames.push_back(std::move(frame));
  }
  return frames;
}

std::vector<std::int64_t> LircdCodeTrain(const LircdRemote& remote, const LircdCode& code,
                                         int repeats) {
  std::vector<std::int64_t> train;
  for (const LircFrame& frame : LircdCodeFrames(remote, code, repeats)) {
    train.insert(train.end(), frame.durations_us.begin(), frame.durations_us.end());
    train.push_back(frame.gap_us);
  }
  return train;
}

}  // namespace tavik
