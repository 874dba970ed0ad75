// The bi-phase protocols RC-5 and RC-6: every bit is two halves of opposite
// level, and a mark or space covers one to three halves. A frame is first cut
// into halves, then every duration is checked against the half length the
// frame as a whole shows, so a receiver's clock and stretch are taken out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "decode/code_matchers.h"

namespace tavik::recognise {
namespace {

constexpr int kMostHalves = 96;
// How far a duration may lie from its count of halves once the frame's clock
// and stretch are taken out: the jitter of its two edges.
constexpr double kJitterUs = 130;
// The kernel's decoders take a duration within half a unit of a whole count;
// a little under that keeps the count itself from being in doubt.
constexpr double kMarginUnits = 0.45;

class Halves {
 public:
  bool Push(bool mark, int count) {
    if (count_ + count > kMostHalves) return false;
    for (int i = 0; i < count; ++i) level_[count_++] = mark;
    return true;
  }
  [[nodiscard]] int count() const { return count_; }

  // The bit whose first half is at `at`, each half `width` long: the level of
  // its first half, or nothing when the two halves do not differ.
  [[nodiscard]] std::optional<bool> FirstHalf(int at, int width) const {
    if (at + 2 * width > count_) return std::nullopt;
    for (int i = 1; i < 2 * width; ++i) {
      if (level_[at + i] != (i < width ? level_[at] : !level_[at])) return std::nullopt;
    }
    return level_[at];
  }

 private:
  std::array<bool, kMostHalves> level_{};
  int count_ = 0;
};

// The half-bit count of every duration of a frame, in order.
class Units {
 public:
  bool Push(int units) {
    if (count_ == kMostHalves) return false;
    units_[count_++] = static_cast<std::uint8_t>(units);
    return true;
  }

  // Every duration from `from` on fits its count, with the half length the
  // frame shows (near `nominal`) and the stretch its marks show, within the
  // edges' jitter or the kernel's margin, whichever is more.
  [[nodiscard]] bool Fit(Durations d, std::size_t from, double nominal) const {
    double total = 0;
    int total_units = 0;
    for (int i = 0; i < count_; ++i) {
      total += d[from + i];
      total_units += units_[i];
    }
    const double unit = total / total_units;
    if (unit < 0.85 * nominal || unit > 1.15 * nominal) return false;
    double stretch = 0;
    int marks = 0;
    for (int i = 0; i < count_; i += 2, ++marks) stretch += d[from + i] - unit * units_[i];
    stretch /= marks;
    for (int i = 0; i < count_; ++i) {
      const double off = d[from + i] + (i % 2 == 0 ? -stretch : stretch) - unit * units_[i];
      const double tolerance = std::max(kJitterUs + 0.05 * unit * units_[i], kMarginUnits * unit);
      if (std::abs(off) > tolerance) return false;
    }
    return true;
  }

 private:
  std::array<std::uint8_t, kMostHalves> units_{};
  int count_ = 0;
};

// Halves in a duration, roughly: 0 when it is no whole number of them up to `most`.
int RoughUnits(double duration, double unit, int most) {
  const double x = duration / unit;
  const long k = std::lround(x);
  return (k >= 1 && k <= most && std::abs(x - k) < 0.5) ? static_cast<int>(k) : 0;
}

// RC-5: halves of 889 µs; a 1 is space then mark, so the first half of the
// start bit lies in the silence before. RC-5X has 4 halves of pause after its
// 8th bit.
constexpr double kRc5Unit = 889;
constexpr double kRc5Stretch = 75;  // half of what receivers add to a mark
constexpr double kRc5MinGap = 3.5 * kRc5Unit;
constexpr int kRc5PauseUnits = 4;
constexpr int kRc5PauseHalf = 16;

std::optional<Frame> Rc5Frame(std::uint32_t bits, int count, bool paused, std::size_t end) {
  const auto bit = [&](int k) { return (bits >> (count - 1 - k)) & 1; };
  const auto field = [&](int first, int length) {
    return (bits >> (count - first - length)) & ((1u << length) - 1);
  };
  IrCode code;
  if (count == 14 && !paused) {
    code = {IrProtocol::kRc5, field(3, 5) << 8 | (bit(1) ^ 1) << 6 | field(8, 6)};
  } else if (count == 15 && !paused) {
    code = {IrProtocol::kRc5Sz, bit(1) << 13 | field(3, 6) << 6 | field(9, 6)};
  } else if (count == 20 && paused) {
    code = {IrProtocol::kRc5x20,
            field(3, 5) << 16 | (bit(1) ^ 1) << 14 | field(8, 6) << 8 | field(14, 6)};
  } else {
    return std::nullopt;
  }
  return Frame{code, end};
}

// RC-6: a 6-half mark and 2-half space lead; a 1 is mark then space; halves
// of 444 µs, but the trailer bit after the start bit and three mode bits has
// halves twice as long.
constexpr double kRc6Unit = 444.444;
constexpr double kRc6LeaderMark = 6 * kRc6Unit;
constexpr double kRc6LeaderSpace = 2 * kRc6Unit;
constexpr double kRc6MinGap = 4.5 * kRc6Unit;
constexpr int kRc6TrailerBit = 4;
constexpr int kRc6HeaderBits = 5;
constexpr std::uint32_t kMceVendor = 0x800f;
constexpr std::uint32_t kMceToggle = 0x8000;

std::optional<Frame> Rc6Frame(const Halves& halves, std::size_t end) {
  std::uint32_t header = 0;
  std::uint32_t data = 0;
  int count = 0;
  for (int at = 0, bit = 0; at < halves.count(); ++bit) {
    const int width = bit == kRc6TrailerBit ? 2 : 1;
    const auto first = halves.FirstHalf(at, width);
    if (!first || count == 32 + kRc6HeaderBits) return std::nullopt;
    std::uint32_t& into = bit < kRc6HeaderBits ? header : data;
    into = into << 1 | static_cast<std::uint32_t>(*first);
    at += 2 * width;
    ++count;
  }
  if (count < kRc6HeaderBits || (header >> 4) != 1) return std::nullopt;  // the start bit
  const std::uint32_t mode = (header >> 1) & 7;
  const int data_bits = count - kRc6HeaderBits;
  IrCode code;
  if (mode == 0 && data_bits == 16) {
    code = {IrProtocol::kRc6Mode0, data};
  } else if (mode == 6 && data_bits == 20) {
    code = {IrProtocol::kRc6Mode6a20, data};
  } else if (mode == 6 && data_bits == 24) {
    code = {IrProtocol::kRc6Mode6a24, data};
  } else if (mode == 6 && data_bits == 32 && (data >> 16) == kMceVendor) {
    code = {IrProtocol::kRc6Mce, data & ~kMceToggle};
  } else if (mode == 6 && data_bits == 32) {
    code = {IrProtocol::kRc6Mode6a32, data};
  } else {
    return std::nullopt;
  }
  return Frame{code, end};
}

}  // namespace

std::optional<Frame> MatchRc5(Durations d, std::size_t at) {
  Halves halves;
  Units units;
  halves.Push(false, 1);
  bool paused = false;
  double total = 0;  // of the durations so far, to measure the half before the pause
  int total_units = 0;
  std::size_t j = at;
  for (;; j += 2) {
    if (j >= d.size()) return std::nullopt;
    const int mark = RoughUnits(d[j] - kRc5Stretch, kRc5Unit, 2);
    if (mark == 0 || !halves.Push(true, mark) || !units.Push(mark)) return std::nullopt;
    total += d[j];
    total_units += mark;
    if (j + 2 >= d.size()) break;  // the input's end, after a space or not, ends the frame
    const double space = d[j + 1];
    int space_units = RoughUnits(space + kRc5Stretch, kRc5Unit, 2);
    int level_halves = space_units;
    if (space_units == 0 && space + kRc5Stretch >= kRc5MinGap) {
      const int before = halves.count();
      if (paused || (before != kRc5PauseHalf - 1 && before != kRc5PauseHalf)) break;
      // The pause, with the halves that end the 8th bit and begin the 9th.
      level_halves = static_cast<int>(std::lround(space * total_units / total)) - kRc5PauseUnits;
      if (before + level_halves < kRc5PauseHalf || before + level_halves > kRc5PauseHalf + 1) {
        return std::nullopt;
      }
      space_units = level_halves + kRc5PauseUnits;
      paused = true;
    }
    if (space_units == 0 || !halves.Push(false, level_halves) || !units.Push(space_units)) {
      return std::nullopt;
    }
    total += space;
    total_units += space_units;
  }
  if (!units.Fit(d, at, kRc5Unit)) return std::nullopt;
  // A last 0 ends in a space, which the silence after the frame swallows.
  if (halves.count() % 2 != 0) halves.Push(false, 1);
  std::uint32_t bits = 0;
  int count = 0;
  for (int h = 0; h < halves.count(); h += 2, ++count) {
    const auto first = halves.FirstHalf(h, 1);
    if (!first) return std::nullopt;
    bits = bits << 1 | static_cast<std::uint32_t>(!*first);
  }
  return Rc5Frame(bits, count, paused, j + 1);
}

std::optional<Frame> MatchRc6(Durations d, std::size_t at) {
  const auto leader = MatchLeader(d, at, kRc6LeaderMark, kRc6LeaderSpace);
  if (!leader) return std::nullopt;
  const double unit = kRc6Unit * leader->scale;
  Halves halves;
  Units units;
  units.Push(6);
  units.Push(2);
  std::size_t j = at + 2;
  for (;; j += 2) {
    if (j >= d.size()) return std::nullopt;
    const int mark = RoughUnits(d[j] - leader->shift, unit, 3);
    if (mark == 0 || !halves.Push(true, mark) || !units.Push(mark)) return std::nullopt;
    if (EndsFrame(d, j + 1, kRc6MinGap, leader->scale)) break;
    const int space = RoughUnits(d[j + 1] + leader->shift, unit, 3);
    if (space == 0 || !halves.Push(false, space) || !units.Push(space)) return std::nullopt;
  }
  if (!units.Fit(d, at, kRc6Unit)) return std::nullopt;
  // A last 1 ends in a space, which the silence after the frame swallows.
  if (halves.count() % 2 != 0) halves.Push(false, 1);
  return Rc6Frame(halves, j + 1);
}

}  // namespace tavik::recognise
