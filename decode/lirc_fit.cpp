// Timing a remote from its captures: SPACE_ENC from the decoder's analysis of
// each key, RC5 and RC6 from their half-bit unit.
#include "decode/lirc_fit.h"

#include <cmath>
#include <cstdlib>

#include "base/message_pattern.h"

namespace tavik {
namespace {

constexpr std::size_t kMostLircBits = 64;

// Adds a key's bits; false, saying why, when their number is not the others'.
bool TakeBits(FittedRemote& fitted, std::string bits) {
  if (!fitted.bits.empty() && bits.size() != fitted.bits.front().size()) {
    fitted.why_not =
        FillPattern("the keys hold %d and %d bits",
                    {std::to_string(fitted.bits.front().size()), std::to_string(bits.size())});
    return false;
  }
  fitted.bits.push_back(std::move(bits));
  return true;
}

// A header is a first mark this much longer than any bit's mark.
constexpr double kHeaderOverBitMark = 1.5;
// Two lengths of a bit part are told apart when the longer is this much longer.
constexpr double kDistinctLengths = 1.5;

struct Lengths {
  std::int64_t least = 0, most = 0;
  void Add(std::int64_t us) {
    least = least == 0 ? us : std::min(least, us);
    most = std::max(most, us);
  }
  [[nodiscard]] bool Two() const {
    return static_cast<double>(most) >= kDistinctLengths * static_cast<double>(least);
  }
  [[nodiscard]] bool Long(std::int64_t us) const { return 2 * us > least + most; }
};

struct Sums {
  std::int64_t sum = 0, count = 0;
  void Add(std::int64_t us) {
    sum += us;
    ++count;
  }
  [[nodiscard]] std::int64_t Mean() const { return count == 0 ? 0 : (sum + count / 2) / count; }
};

// Where the bits of the frame start: after a header when the first mark
// stands out from the bits' marks.
std::size_t BitsStart(const std::vector<std::int64_t>& frame) {
  if (frame.size() < 3) return 0;
  std::int64_t longest_mark = 0;
  for (std::size_t i = 2; i < frame.size(); i += 2) longest_mark = std::max(longest_mark, frame[i]);
  return static_cast<double>(frame[0]) >= kHeaderOverBitMark * static_cast<double>(longest_mark)
             ? 2
             : 0;
}

// SPACE_ENC from the frames themselves: the bits in the spaces (a mark and a
// trailing mark, ptrail) or in the marks (the last bit's space is the gap),
// whichever varies; one, zero, header and ptrail are means over all keys.
FittedRemote FitSpace(const std::vector<CapturedKey>& keys) {
  FittedRemote fitted;
  const std::size_t start = BitsStart(keys.front().frame);
  Lengths marks, spaces;
  for (const CapturedKey& key : keys) {
    if (BitsStart(key.frame) != start) {
      fitted.why_not = "some keys have a header and some have none";
      return fitted;
    }
    if (key.frame.size() < start + 3) {
      fitted.why_not = "the first frame holds no bits";
      return fitted;
    }
    if (const std::size_t pairs = (key.frame.size() - start) / 2; pairs > kMostLircBits) {
      fitted.why_not = FillPattern("the first frame holds %d bits, more than the 64 of a LIRC code",
                                   {std::to_string(pairs)});
      return fitted;
    }
    for (std::size_t i = start; i + 1 < key.frame.size(); i += 2) {
      marks.Add(key.frame[i]);
      spaces.Add(key.frame[i + 1]);
    }
    marks.Add(key.frame.back());
  }
  if (marks.least == 0) {
    fitted.why_not = "the first frame holds no bits";
    return fitted;
  }
  if (marks.Two() && spaces.Two()) {
    fitted.why_not = "both the marks and the spaces of the bits have two lengths";
    return fitted;
  }
  if (!marks.Two() && !spaces.Two()) {
    fitted.why_not = "the capture does not show both bit values";
    return fitted;
  }
  const bool in_marks = marks.Two();
  Sums header_mark, header_space, one_mark, one_space, zero_mark, zero_space, trail;
  for (const CapturedKey& key : keys) {
    const std::vector<std::int64_t>& frame = key.frame;
    if (start == 2) {
      header_mark.Add(frame[0]);
      header_space.Add(frame[1]);
    }
    std::string bits;
    for (std::size_t i = start; i + 1 < frame.size(); i += 2) {
      const bool one = in_marks ? marks.Long(frame[i]) : spaces.Long(frame[i + 1]);
      (one ? one_mark : zero_mark).Add(frame[i]);
      (one ? one_space : zero_space).Add(frame[i + 1]);
      bits += one ? '1' : '0';
    }
    if (in_marks) {
      const bool one = marks.Long(frame.back());
      (one ? one_mark : zero_mark).Add(frame.back());
      bits += one ? '1' : '0';
    } else {
      trail.Add(frame.back());
    }
    if (bits.size() > kMostLircBits) {
      fitted.why_not = FillPattern("the first frame holds %d bits, more than the 64 of a LIRC code",
                                   {std::to_string(bits.size())});
      return fitted;
    }
    if (!TakeBits(fitted, std::move(bits))) return fitted;
  }
  LircdRemote& remote = fitted.remote;
  remote.encoding = LircEncoding::kSpace;
  remote.bits = static_cast<int>(fitted.bits.front().size());
  remote.header = {header_mark.Mean(), header_space.Mean()};
  // A bit value the keys never show takes the other's part that does not vary.
  remote.one = {one_mark.count > 0 ? one_mark.Mean() : zero_mark.Mean(),
                one_space.count > 0 ? one_space.Mean() : zero_space.Mean()};
  remote.zero = {zero_mark.count > 0 ? zero_mark.Mean() : one_mark.Mean(),
                 zero_space.count > 0 ? zero_space.Mean() : one_space.Mean()};
  if (in_marks && remote.one.space == 0) remote.one.space = remote.zero.space;
  if (in_marks && remote.zero.space == 0) remote.zero.space = remote.one.space;
  remote.ptrail = trail.Mean();
  return fitted;
}

// The half-bit unit of a bi-phase frame: the durations are one or two units
// (three next to RC6's long trailer bit), and their sum over the units counted.
double HalfBitUnit(const std::vector<std::int64_t>& durations) {
  std::int64_t shortest = durations.front();
  for (const std::int64_t us : durations) shortest = std::min(shortest, us);
  double units = 0;
  double sum = 0;
  for (const std::int64_t us : durations) {
    units += std::max(1.0, std::round(static_cast<double>(us) / static_cast<double>(shortest)));
    sum += static_cast<double>(us);
  }
  return sum / units;
}

// Each unit of the frame as mark (true) or space, or empty when a duration is
// no whole number of units within LIRC's tolerance.
std::vector<bool> Halves(const std::vector<std::int64_t>& durations, double unit) {
  std::vector<bool> halves;
  for (std::size_t i = 0; i < durations.size(); ++i) {
    const double us = static_cast<double>(durations[i]);
    const double units = std::round(us / unit);
    if (units < 1 || units > 4 || std::abs(us - units * unit) > std::max(0.3 * unit, 100.0)) {
      return {};
    }
    halves.insert(halves.end(), static_cast<std::size_t>(units), i % 2 == 0);
  }
  return halves;
}

// LIRC's bi-phase bits from the halves: a 1 is space then mark. `long_bit`
// (or none) is the bit of twice the length. The space that ends a frame on a
// 0 is not captured. Empty when two halves of a bit are alike.
std::string BiPhaseBits(std::vector<bool> halves, std::optional<std::size_t> long_bit) {
  std::string bits;
  std::size_t at = 0;
  while (at < halves.size()) {
    const std::size_t width = long_bit == bits.size() ? 2 : 1;
    if (at + 2 * width > halves.size()) halves.resize(at + 2 * width, false);
    const bool first = halves[at];
    for (std::size_t i = 1; i < width; ++i) {
      if (halves[at + i] != first || halves[at + width + i] == first) return {};
    }
    if (halves[at + width] == first) return {};
    bits += first ? '0' : '1';
    at += 2 * width;
  }
  return bits;
}

std::uint64_t BitAt(int all_bits, std::size_t index) {
  return std::uint64_t{1} << (all_bits - 1 - static_cast<int>(index));
}

// RC5: the first start bit's mark as plead, the other bits bi-phase.
// RC6: the leader as the header, the trailer bit (the fifth) twice as long.
FittedRemote FitBiPhase(LircShape shape, const std::vector<CapturedKey>& keys) {
  FittedRemote fitted;
  const bool rc6 = shape == LircShape::kRc6;
  const std::size_t skip = rc6 ? 2 : 0;
  std::vector<std::int64_t> header_marks, header_spaces;
  double unit_sum = 0;
  for (const CapturedKey& key : keys) {
    if (key.frame.size() <= skip + 1) {
      fitted.why_not = "the first frame of " + key.name + " is too short for " + ShapeName(shape);
      return fitted;
    }
    const std::vector<std::int64_t> body(key.frame.begin() + static_cast<long>(skip),
                                         key.frame.end());
    const double unit = HalfBitUnit(body);
    std::vector<bool> halves = Halves(body, unit);
    if (!rc6 && !halves.empty()) halves.erase(halves.begin());  // the plead
    const std::string bits =
        halves.empty() ? std::string()
                       : BiPhaseBits(halves, rc6 ? std::optional<std::size_t>(4) : std::nullopt);
    if (bits.empty() || bits.size() > kMostLircBits || (rc6 && bits.size() < 5)) {
      fitted.why_not = "the first frame of " + key.name + " is no " + ShapeName(shape) + " code";
      return fitted;
    }
    if (!TakeBits(fitted, bits)) return fitted;
    unit_sum += unit;
    if (rc6) {
      header_marks.push_back(key.frame[0]);
      header_spaces.push_back(key.frame[1]);
    }
  }
  LircdRemote& remote = fitted.remote;
  const auto n = static_cast<double>(keys.size());
  const auto unit = static_cast<std::int64_t>(std::llround(unit_sum / n));
  remote.one = remote.zero = {unit, unit};
  const int all_bits = static_cast<int>(fitted.bits.front().size());
  remote.bits = all_bits;
  const IrProtocol protocol = keys.front().code->protocol;
  if (rc6) {
    remote.encoding = LircEncoding::kRc6;
    std::int64_t mark = 0, space = 0;
    for (std::size_t i = 0; i < header_marks.size(); ++i) {
      mark += header_marks[i];
      space += header_spaces[i];
    }
    remote.header = {std::llround(static_cast<double>(mark) / n),
                     std::llround(static_cast<double>(space) / n)};
    remote.rc6_mask = BitAt(all_bits, 4);
    if (protocol == IrProtocol::kRc6Mode0) remote.toggle_bit_mask = remote.rc6_mask;
    // The Media Center's toggle: the top bit of the lower 16 of the 32 data bits.
    if (protocol == IrProtocol::kRc6Mce && all_bits == 37) remote.toggle_bit_mask = BitAt(37, 21);
  } else {
    remote.encoding = LircEncoding::kShift;
    remote.plead = unit;
    if (protocol == IrProtocol::kRc5 && all_bits == 13) remote.toggle_bit_mask = BitAt(13, 1);
  }
  return fitted;
}

}  // namespace

LircShape ShapeOf(const std::optional<IrCode>& code) {
  if (!code) return LircShape::kSpace;
  switch (code->protocol) {
    case IrProtocol::kRc5:
    case IrProtocol::kRc5x20:
    case IrProtocol::kRc5Sz:
      return LircShape::kRc5;
    case IrProtocol::kRc6Mode0:
    case IrProtocol::kRc6Mode6a20:
    case IrProtocol::kRc6Mode6a24:
    case IrProtocol::kRc6Mode6a32:
    case IrProtocol::kRc6Mce:
      return LircShape::kRc6;
    default:
      return LircShape::kSpace;
  }
}

const char* ShapeName(LircShape shape) {
  switch (shape) {
    case LircShape::kSpace:
      return "SPACE_ENC";
    case LircShape::kRc5:
      return "RC5";
    case LircShape::kRc6:
      return "RC6";
  }
  return "";
}

FittedRemote FitRemote(LircShape shape, const std::vector<CapturedKey>& keys) {
  if (shape == LircShape::kSpace) return FitSpace(keys);
  return FitBiPhase(shape, keys);
}

}  // namespace tavik
