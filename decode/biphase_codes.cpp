// The bi-phase protocols RC-5, RC-6 and the MCE keyboard's: every bit is two halves of opposite
// level, and a mark or space covers one to three halves. A frame is first cut
// into halves, then every duration is checked against the half length the
// frame as a whole shows, so a receiver's clock and stretch are taken out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "decode/code_matchers.h"
#include "decode/whole_units.h"

namespace tavik::recognise {
namespace {

constexpr int kMostHalves = 96;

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

  // The bits of one half each from the start, a 1 being a mark first when
  // `one_is_mark`, else a space first. A last half missing is a space, which
  // the silence after the frame swallows.
  struct Bits {
    std::uint64_t value = 0;
    int count = 0;
  };
  [[nodiscard]] std::optional<Bits> ReadBits(bool one_is_mark) {
    if (count_ % 2 != 0) Push(false, 1);
    Bits bits;
    for (int h = 0; h < count_; h += 2, ++bits.count) {
      const auto first = FirstHalf(h, 1);
      if (!first) return std::nullopt;
      bits.value = bits.value << 1 | static_cast<std::uint64_t>(*first == one_is_mark);
    }
    return bits;
  }

 private:
  std::array<bool, kMostHalves> level_{};
  int count_ = 0;
};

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

// The MCE remote keyboard's protocol (MCIR-2): an 8-half mark, then a 5-bit
// header (4 for a key, 1 for the mouse) and 32 or 29 bits, MSB first, in
// halves of 333 µs; a 1 is mark then space. The kernel keeps the low 24 bits
// of a key's and the low 21 of the mouse's.
constexpr double kMcir2Unit = 1000.0 / 3;
constexpr int kMcir2LeaderUnits = 8;
constexpr double kMcir2LeaderMark = kMcir2LeaderUnits * kMcir2Unit;
constexpr double kMcir2MinGap = 3.5 * kMcir2Unit;
constexpr int kMcir2HeaderBits = 5;
constexpr std::uint64_t kMcir2KeyboardHeader = 4;
constexpr std::uint64_t kMcir2MouseHeader = 1;
constexpr int kMcir2KeyboardBits = 32;
constexpr int kMcir2MouseBits = 29;
constexpr std::uint64_t kMcir2KeyboardScancode = 0xffffff;
constexpr std::uint64_t kMcir2MouseScancode = 0x1fffff;
constexpr double kMcir2UsualShift = 75;  // half of what receivers add to a mark

// The frame after the leader at `at`, each duration's halves counted at
// `scale` with marks `shift` µs longer.
std::optional<Frame> Mcir2Frame(Durations d, std::size_t at, double scale, double shift) {
  const double unit = kMcir2Unit * scale;
  Halves halves;
  Units units;
  units.Push(kMcir2LeaderUnits);
  std::size_t j = at + 1;
  for (; !EndsFrame(d, j, kMcir2MinGap, scale); j += 2) {
    const int space = RoughUnits(d[j] + shift, unit, 2);
    if (space == 0 || !halves.Push(false, space) || !units.Push(space)) return std::nullopt;
    const int mark = RoughUnits(d[j + 1] - shift, unit, 2);
    if (mark == 0 || !halves.Push(true, mark) || !units.Push(mark)) return std::nullopt;
  }
  if (!units.Fit(d, at, kMcir2Unit)) return std::nullopt;
  const auto read = halves.ReadBits(true);
  if (!read) return std::nullopt;
  const std::uint64_t bits = read->value;
  const int count = read->count;
  if (count < kMcir2HeaderBits) return std::nullopt;
  const std::uint64_t header = bits >> (count - kMcir2HeaderBits);
  const int body_bits = count - kMcir2HeaderBits;
  IrCode code;
  if (header == kMcir2KeyboardHeader && body_bits == kMcir2KeyboardBits) {
    code = {IrProtocol::kMcir2Kbd, bits & kMcir2KeyboardScancode};
  } else if (header == kMcir2MouseHeader && body_bits == kMcir2MouseBits) {
    code = {IrProtocol::kMcir2Mse, bits & kMcir2MouseScancode};
  } else {
    return std::nullopt;
  }
  return Frame{code, j};
}

std::optional<Frame> MatchRc5(Durations d, std::size_t at, const Context& /*context*/) {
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
  const auto bits = halves.ReadBits(false);
  if (!bits) return std::nullopt;
  return Rc5Frame(static_cast<std::uint32_t>(bits->value), bits->count, paused, j + 1);
}

std::optional<Frame> MatchRc6(Durations d, std::size_t at, const Context& /*context*/) {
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

std::optional<Frame> MatchMcir2(Durations d, std::size_t at, const Context& /*context*/) {
  // The first header bit is a 0, whose first half is the leader's space.
  const auto leader = MatchLeader(d, at, kMcir2LeaderMark, kMcir2Unit);
  if (!leader) return std::nullopt;
  // Its halves are short beside their jitter: when the leader's stretch,
  // itself jittered, splits some duration wrongly, half the usual one does
  // better. Any misread is off by a whole half, which the fit finds.
  for (const double shift : {leader->shift, kMcir2UsualShift}) {
    if (auto frame = Mcir2Frame(d, at, leader->scale, shift)) return frame;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Matcher> BiphaseMatchers() {
  // RC-5's first mark is one or two halves, the start bit's second half with
  // the next bit's first or not.
  const RoughRange rc5 = RoughUnitsRange(kRc5Unit, 2);
  return {
      {MatchRc6, {LeaderStart(kRc6LeaderMark, kRc6LeaderSpace)}, 1},
      {MatchRc5, {MarkStart(rc5.shortest + kRc5Stretch, rc5.longest + kRc5Stretch)}, 1},
      {MatchMcir2, {LeaderStart(kMcir2LeaderMark, kMcir2Unit)}, 1},
  };
}

}  // namespace tavik::recognise
