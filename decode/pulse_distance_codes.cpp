// Protocols that tell a bit by the space after a constant mark: NEC with its
// extended forms and repeat frame, Sanyo, JVC, the Xbox DVD remote and Sharp.
// A bit is read from its period, mark and space together, which a receiver's
// stretching of marks leaves as it was.
#include <algorithm>
#include <cstdint>

#include "decode/code_matchers.h"
#include "decode/nibble_parity.h"

namespace tavik::recognise {
namespace {

struct PulseDistanceTiming {
  double mark;     // the mark of every bit, µs
  double zero;     // the period of a 0
  double one;      // the period of a 1
  double min_gap;  // the shortest space that ends a frame
  double margin;   // how far a bit's mark or space may stray, as the kernel's decoder allows
};

// The kernel's decoders take each mark and space within half a unit.
constexpr PulseDistanceTiming kNecBits{562.5, 1125, 2250, 5000, 281};
constexpr PulseDistanceTiming kJvcBits{525, 1050, 2100, 5000, 262};
constexpr PulseDistanceTiming kXboxBits{550, 1450, 2450, 5000, 0};
// Sharp's periods are 1 and 2 ms; the kernel's encoder sends 1.32 and 2.32 ms.
// Its decoder takes a period within 640 µs, which would let a 0 pass for a 1;
// just under half their difference cannot.
constexpr PulseDistanceTiming kSharpBits{320, 1000, 2000, 5000, 480};
constexpr PulseDistanceTiming kSharpKernelBits{320, 1320, 2320, 5000, 480};
constexpr PulseDistanceTiming kKaseikyoBits{432, 864, 1728, 5000, 216};
// Samsung 36-bit's halves lie 4.5 ms apart: a shorter gap ends each.
constexpr PulseDistanceTiming kSamsung36Bits{500, 1000, 2000, 3500, 250};
constexpr PulseDistanceTiming kLg28Bits{500, 1050, 2000, 5000, 250};
// Proton's halves lie 4 ms apart: a shorter gap ends each.
constexpr PulseDistanceTiming kProtonBits{500, 1000, 2000, 3000, 250};
constexpr PulseDistanceTiming kMitsubishiBits{300, 1200, 2400, 5000, 300};
// Mitsubishi's marks are a quarter of a 0's period, JVC's (whose repeats have
// no leader either, and whose periods are 14 % shorter) a half: at the clock
// its periods show, a mark longer than this on average is no Mitsubishi mark,
// however a receiver stretched it.
constexpr double kMitsubishiLongestMark = 500;

constexpr double kNecLeaderMark = 9000;
constexpr double kSamsungLeaderMark = 4500;  // Samsung's NEC variant
constexpr double kNecLeaderSpace = 4500;
constexpr double kNecRepeatSpace = 2250;
constexpr double kJvcLeaderMark = 8400;
constexpr double kJvcLeaderSpace = 4200;
constexpr double kKaseikyoLeaderMark = 3456;
constexpr double kKaseikyoLeaderSpace = 1728;
constexpr double kSamsung36HalvesSpace = 4500;
constexpr double kLgLeaderSpace = 4200;
constexpr double kProtonLeaderMark = 8000;
constexpr double kProtonLeaderSpace = 4000;
constexpr double kProtonHalvesSpace = 4000;
constexpr double kXboxLeaderMark = 4000;
constexpr double kXboxLeaderSpace = 3900;
// The 40 ms between Sharp's two halves.
constexpr double kSharpEchoShortest = 25000;
constexpr double kSharpEchoLongest = 60000;

struct Bits {
  std::uint64_t value = 0;  // bit k received k-th
  int count = 0;
  std::size_t end = 0;  // the space after the last mark, or the train's end
};

// The bounds of a bit's mark at the clock of `scale`.
constexpr double ShortestBitMark(const PulseDistanceTiming& timing) {
  return 0.5 * timing.mark;
}
constexpr double LongestBitMark(const PulseDistanceTiming& timing) {
  return 1.25 * timing.mark + 250;
}

// Where a frame without leader starts: with a bit's mark.
FrameStart BitsStart(const PulseDistanceTiming& timing) {
  return MarkStart(ShortestBitMark(timing), LongestBitMark(timing));
}

// The bits from the mark at `at` to the last mark, which a gap or the train's end follows.
std::optional<Bits> ReadBits(Durations d, std::size_t at, const PulseDistanceTiming& timing,
                             double scale) {
  Bits bits;
  const double middle = (timing.zero + timing.one) / 2;
  for (std::size_t j = at;; j += 2) {
    if (j >= d.size()) return std::nullopt;
    const double mark = d[j] / scale;
    if (mark < ShortestBitMark(timing) || mark > LongestBitMark(timing)) return std::nullopt;
    if (EndsFrame(d, j + 1, timing.min_gap, scale)) {
      if (!PeriodsFit(d, at, bits.value, bits.count, timing.zero, timing.one, timing.margin)) {
        return std::nullopt;
      }
      bits.end = j + 1;
      return bits;
    }
    const double period = (static_cast<double>(d[j]) + d[j + 1]) / scale;
    if (period < std::min(0.7 * timing.zero, timing.zero - timing.margin) ||
        period > std::max(1.25 * timing.one, timing.one + timing.margin) || bits.count == 64) {
      return std::nullopt;
    }
    if (period >= middle) bits.value |= std::uint64_t{1} << bits.count;
    ++bits.count;
  }
}

// A leader, then exactly `count` bits.
std::optional<Bits> LeaderAndBits(Durations d, std::size_t at, double leader_mark,
                                  double leader_space, const PulseDistanceTiming& timing,
                                  int count) {
  const auto leader = MatchLeader(d, at, leader_mark, leader_space);
  if (!leader) return std::nullopt;
  auto bits = ReadBits(d, at + 2, timing, leader->scale);
  if (!bits || bits->count != count) return std::nullopt;
  return bits;
}

// A frame in two halves: a leader, then exactly `first_count` bits, a mark and
// about `between` µs, then exactly `second_count` bits.
struct Halves {
  Bits first;
  Bits second;
};
std::optional<Halves> LeaderAndHalves(Durations d, std::size_t at, double leader_mark,
                                      double leader_space, const PulseDistanceTiming& timing,
                                      int first_count, double between, int second_count) {
  const auto leader = MatchLeader(d, at, leader_mark, leader_space);
  if (!leader) return std::nullopt;
  const auto first = ReadBits(d, at + 2, timing, leader->scale);
  if (!first || first->count != first_count || first->end >= d.size()) return std::nullopt;
  const double space = d[first->end] / leader->scale;
  if (space < 0.75 * between || space > 1.25 * between) return std::nullopt;
  const auto second = ReadBits(d, first->end + 1, timing, leader->scale);
  if (!second || second->count != second_count) return std::nullopt;
  return Halves{*first, *second};
}

bool IsNecFamily(IrProtocol protocol) {
  return protocol == IrProtocol::kNec || protocol == IrProtocol::kNecX ||
         protocol == IrProtocol::kNec32;
}

// Address, its complement, command, its complement, each LSB first; the
// complements that hold tell the three forms apart.
Frame NecFrame(const Bits& bits) {
  const std::uint32_t address = LsbFirst(bits.value, 0, 8);
  const std::uint32_t not_address = LsbFirst(bits.value, 8, 8);
  const std::uint32_t command = LsbFirst(bits.value, 16, 8);
  const std::uint32_t not_command = LsbFirst(bits.value, 24, 8);
  IrCode code;
  if ((command ^ not_command) != 0xff) {
    code.protocol = IrProtocol::kNec32;
    code.scancode = not_address << 24 | address << 16 | not_command << 8 | command;
  } else if ((address ^ not_address) != 0xff) {
    code.protocol = IrProtocol::kNecX;
    code.scancode = address << 16 | not_address << 8 | command;
  } else {
    code.protocol = IrProtocol::kNec;
    code.scancode = address << 8 | command;
  }
  return {code, bits.end};
}

// 13 address bits and 8 command bits, each followed by its complement.
std::optional<Frame> SanyoFrame(const Bits& bits) {
  const std::uint32_t address = LsbFirst(bits.value, 0, 13);
  const std::uint32_t command = LsbFirst(bits.value, 26, 8);
  if ((address ^ LsbFirst(bits.value, 13, 13)) != 0x1fff) return std::nullopt;
  if ((command ^ LsbFirst(bits.value, 34, 8)) != 0xff) return std::nullopt;
  return Frame{{IrProtocol::kSanyo, address << 8 | command}, bits.end};
}

std::optional<Frame> MatchNecOrSanyo(Durations d, std::size_t at, const Context& context) {
  for (const double leader_mark : {kNecLeaderMark, kSamsungLeaderMark}) {
    const auto leader = MatchLeader(d, at, leader_mark, kNecLeaderSpace);
    if (!leader) continue;
    const auto bits = ReadBits(d, at + 2, kNecBits, leader->scale);
    if (!bits) continue;
    if (bits->count == 32) return NecFrame(*bits);
    if (bits->count == 42 && leader_mark == kNecLeaderMark) return SanyoFrame(*bits);
  }
  // The repeat frame, a leader with a short space and one mark, is named
  // after the frame it follows: three durations alone are too easily noise.
  if (context.previous == nullptr || !IsNecFamily(context.previous->protocol)) return std::nullopt;
  const auto leader = MatchLeader(d, at, kNecLeaderMark, kNecRepeatSpace);
  if (!leader) return std::nullopt;
  const auto bits = ReadBits(d, at + 2, kNecBits, leader->scale);
  if (!bits || bits->count != 0) return std::nullopt;
  IrCode code;
  code.protocol = context.previous->protocol;
  code.repeat = true;
  return Frame{code, bits->end};
}

// The address byte and the command byte, LSB first; the scancode holds the
// first in its high byte. Repeats come without the leader, and are repeats
// only with the bits of the frame before: one with other bits is dropped.
std::optional<Frame> MatchJvc(Durations d, std::size_t at, const Context& context) {
  std::optional<Bits> bits;
  const bool after_jvc =
      context.previous != nullptr && context.previous->protocol == IrProtocol::kJvc;
  const auto leader = MatchLeader(d, at, kJvcLeaderMark, kJvcLeaderSpace);
  if (leader) {
    bits = ReadBits(d, at + 2, kJvcBits, leader->scale);
  } else if (after_jvc) {
    bits = ReadBits(d, at, kJvcBits, 1);
  }
  if (!bits || bits->count != 16) return std::nullopt;
  const std::uint32_t scancode = LsbFirst(bits->value, 0, 8) << 8 | LsbFirst(bits->value, 8, 8);
  if (!leader && scancode != context.previous->scancode) return std::nullopt;
  return Frame{{IrProtocol::kJvc, scancode}, bits->end};
}

// 24 bits MSB first: the 12-bit code's complement, then the code.
std::optional<Frame> MatchXboxDvd(Durations d, std::size_t at, const Context& /*context*/) {
  const auto bits = LeaderAndBits(d, at, kXboxLeaderMark, kXboxLeaderSpace, kXboxBits, 24);
  if (!bits) return std::nullopt;
  const std::uint32_t code = MsbFirst(bits->value, 12, 12);
  if ((MsbFirst(bits->value, 0, 12) ^ code) != 0xfff) return std::nullopt;
  return Frame{{IrProtocol::kXboxDvd, code}, bits->end};
}

// Two halves 40 ms apart, each of 5 address bits, 8 command bits, an
// expansion and a check bit, LSB first; the second half inverts all but the
// address. Denon's form has both bits 0 in the first half.
template <const PulseDistanceTiming& timing>
std::optional<Frame> MatchSharp(Durations d, std::size_t at, const Context& /*context*/) {
  const auto first = ReadBits(d, at, timing, 1);
  if (!first || first->count != 15 || first->end >= d.size()) return std::nullopt;
  const double echo = d[first->end];
  if (echo < kSharpEchoShortest || echo > kSharpEchoLongest) return std::nullopt;
  const auto second = ReadBits(d, first->end + 1, timing, 1);
  if (!second || second->count != 15) return std::nullopt;
  const std::uint32_t address = LsbFirst(first->value, 0, 5);
  const std::uint32_t command = LsbFirst(first->value, 5, 8);
  if (LsbFirst(second->value, 0, 5) != address) return std::nullopt;
  if ((LsbFirst(second->value, 5, 8) ^ command) != 0xff) return std::nullopt;
  // Expansion 1 and check 0 (or both 0) in the first half, inverted in the second.
  const std::uint32_t flags = LsbFirst(first->value, 13, 2);
  if ((flags != 1 && flags != 0) || (LsbFirst(second->value, 13, 2) ^ flags) != 3) {
    return std::nullopt;
  }
  return Frame{{IrProtocol::kSharp, address << 8 | command}, second->end};
}

// Kaseikyo: 48 bits LSB first, a vendor's two bytes (low byte first), then
// four bytes. As Panasonic and Denon send them: device, subdevice, function
// and their exclusive or. Else the generic form: the exclusive or of the
// vendor's nibbles and a 4-bit device, subdevice, function, a 4-bit
// extension and a check nibble, the exclusive or of all their nibbles.
std::optional<Frame> MatchKaseikyo(Durations d, std::size_t at, const Context& /*context*/) {
  const auto bits =
      LeaderAndBits(d, at, kKaseikyoLeaderMark, kKaseikyoLeaderSpace, kKaseikyoBits, 48);
  if (!bits) return std::nullopt;
  const auto byte = [&](int k) { return std::uint64_t{LsbFirst(bits->value, 8 * k, 8)}; };
  const std::uint64_t vendor = byte(1) << 8 | byte(0);
  if ((byte(2) ^ byte(3) ^ byte(4)) == byte(5)) {
    return Frame{{IrProtocol::kKaseikyo, vendor << 24 | byte(2) << 16 | byte(3) << 8 | byte(4)},
                 bits->end};
  }
  const std::uint64_t device = byte(2) >> 4;
  const std::uint64_t extension = byte(5) & 0xf;
  if ((byte(2) & 0xf) != NibbleParity(vendor)) return std::nullopt;
  if ((byte(5) >> 4) != NibbleParity(device << 20 | byte(3) << 12 | byte(4) << 4 | extension)) {
    return std::nullopt;
  }
  return Frame{{IrProtocol::kKaseikyoGeneric,
                vendor << 24 | device << 20 | byte(3) << 12 | byte(4) << 4 | extension},
               bits->end};
}

// Samsung 36-bit: the NEC leader Samsung uses, device and subdevice, a mark
// and 4.5 ms, then a 4-bit extension, the function and its complement, LSB first.
std::optional<Frame> MatchSamsung36(Durations d, std::size_t at, const Context& /*context*/) {
  const auto halves = LeaderAndHalves(d, at, kSamsungLeaderMark, kNecLeaderSpace, kSamsung36Bits,
                                      16, kSamsung36HalvesSpace, 20);
  if (!halves) return std::nullopt;
  const Bits& first = halves->first;
  const Bits& second = halves->second;
  const std::uint64_t function = LsbFirst(second.value, 4, 8);
  if ((function ^ LsbFirst(second.value, 12, 8)) != 0xff) return std::nullopt;
  const std::uint64_t device = LsbFirst(first.value, 0, 8);
  const std::uint64_t subdevice = LsbFirst(first.value, 8, 8);
  const std::uint64_t extension = LsbFirst(second.value, 0, 4);
  return Frame{{IrProtocol::kSamsung36, device << 20 | subdevice << 12 | extension << 8 | function},
               second.end};
}

// LG 28-bit: NEC's leader mark, the device, a 16-bit function and the sum of
// its nibbles, MSB first.
std::optional<Frame> MatchLg28(Durations d, std::size_t at, const Context& /*context*/) {
  const auto bits = LeaderAndBits(d, at, kNecLeaderMark, kLgLeaderSpace, kLg28Bits, 28);
  if (!bits) return std::nullopt;
  const std::uint64_t device = MsbFirst(bits->value, 0, 8);
  const std::uint32_t function = MsbFirst(bits->value, 8, 16);
  const std::uint32_t sum = (function >> 12) + (function >> 8) + (function >> 4) + function;
  if ((sum & 0xf) != MsbFirst(bits->value, 24, 4)) return std::nullopt;
  return Frame{{IrProtocol::kLg28, device << 16 | function}, bits->end};
}

// Proton: an 8 ms / 4 ms leader, the device, a mark and 4 ms, then the
// function, each 8 bits LSB first.
std::optional<Frame> MatchProton(Durations d, std::size_t at, const Context& /*context*/) {
  const auto halves = LeaderAndHalves(d, at, kProtonLeaderMark, kProtonLeaderSpace, kProtonBits, 8,
                                      kProtonHalvesSpace, 8);
  if (!halves) return std::nullopt;
  const std::uint64_t device = LsbFirst(halves->first.value, 0, 8);
  return Frame{{IrProtocol::kProton, device << 8 | LsbFirst(halves->second.value, 0, 8)},
               halves->second.end};
}

// The 16 bits of a Mitsubishi frame from the mark at `at`: no leader, marks a
// quarter of a 0's period.
std::optional<Bits> MitsubishiBits(Durations d, std::size_t at) {
  auto bits = ReadBits(d, at, kMitsubishiBits, 1);
  if (!bits || bits->count != 16) return std::nullopt;
  double marks = 0;
  double periods = 0;
  double nominal = 0;
  for (int k = 0; k < 16; ++k) {
    marks += d[at + 2 * k];
    periods += static_cast<double>(d[at + 2 * k]) + d[at + 2 * k + 1];
    nominal += (bits->value >> k) & 1 ? kMitsubishiBits.one : kMitsubishiBits.zero;
  }
  if (marks / 16 / (periods / nominal) > kMitsubishiLongestMark) return std::nullopt;
  return bits;
}

// Mitsubishi 16-bit: the device and the function, LSB first, without leader or
// check, so named only when the frame before or after repeats its bits.
std::optional<Frame> MatchMitsubishi(Durations d, std::size_t at, const Context& context) {
  const auto bits = MitsubishiBits(d, at);
  if (!bits) return std::nullopt;
  const std::uint64_t scancode = LsbFirst(bits->value, 0, 8) << 8 | LsbFirst(bits->value, 8, 8);
  const bool after_same = context.previous != nullptr &&
                          context.previous->protocol == IrProtocol::kMitsubishi &&
                          context.previous->scancode == scancode;
  if (!after_same) {
    if (bits->end >= d.size()) return std::nullopt;
    const auto next = MitsubishiBits(d, bits->end + 1);
    if (!next || next->value != bits->value) return std::nullopt;
  }
  return Frame{{IrProtocol::kMitsubishi, scancode}, bits->end};
}

}  // namespace

std::vector<Matcher> PulseDistanceMatchers() {
  const FrameStart nec = LeaderStart(kNecLeaderMark, kNecLeaderSpace);
  const FrameStart samsung = LeaderStart(kSamsungLeaderMark, kNecLeaderSpace);
  const FrameStart nec_repeat = LeaderStart(kNecLeaderMark, kNecRepeatSpace);
  return {
      {MatchNecOrSanyo, {nec, samsung, nec_repeat}, 3},
      {MatchJvc, {LeaderStart(kJvcLeaderMark, kJvcLeaderSpace), BitsStart(kJvcBits)}, 2},
      {MatchXboxDvd, {LeaderStart(kXboxLeaderMark, kXboxLeaderSpace)}, 1},
      {MatchKaseikyo, {LeaderStart(kKaseikyoLeaderMark, kKaseikyoLeaderSpace)}, 1},
      {MatchSamsung36, {LeaderStart(kSamsungLeaderMark, kNecLeaderSpace)}, 1},
      {MatchLg28, {LeaderStart(kNecLeaderMark, kLgLeaderSpace)}, 1},
      {MatchProton, {LeaderStart(kProtonLeaderMark, kProtonLeaderSpace)}, 1},
      {MatchMitsubishi, {BitsStart(kMitsubishiBits)}, 1},
      {MatchSharp<kSharpBits>, {BitsStart(kSharpBits)}, 1},
      {MatchSharp<kSharpKernelBits>, {BitsStart(kSharpKernelBits)}, 1},
  };
}

}  // namespace tavik::recognise
