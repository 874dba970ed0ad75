// The encoders, one per family, from the timings the recogniser reads.
#include "decode/ir_encoder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "decode/nibble_parity.h"

namespace tavik {
namespace {

using Train = std::vector<std::int32_t>;

// Appends a mark or a space, joined to the one before when of the same kind.
class TrainWriter {
 public:
  void Mark(std::int32_t us) { Add(true, us); }
  void Space(std::int32_t us) { Add(false, us); }
  Train Take() && {
    if (!mark_last_ && !train_.empty()) train_.pop_back();  // a frame ends with a mark
    return std::move(train_);
  }

 private:
  void Add(bool mark, std::int32_t us) {
    if (us == 0 || (train_.empty() && !mark)) return;  // nothing, or the silence before the frame
    if (!train_.empty() && mark == mark_last_) {
      train_.back() += us;
    } else {
      train_.push_back(us);
      mark_last_ = mark;
    }
  }
  Train train_;
  bool mark_last_ = false;
};

struct PulseDistance {
  std::int32_t leader_mark;  // 0: no leader
  std::int32_t leader_space;
  std::int32_t mark;
  std::int32_t zero_space;
  std::int32_t one_space;
};

constexpr PulseDistance kNec{9000, 4500, 563, 563, 1688};
constexpr PulseDistance kJvc{8400, 4200, 525, 525, 1575};
constexpr PulseDistance kXbox{4000, 3900, 550, 900, 1900};
constexpr PulseDistance kSharp{0, 0, 320, 1000, 2000};
constexpr PulseDistance kKaseikyo{3456, 1728, 432, 432, 1296};
constexpr PulseDistance kSamsung36{4500, 4500, 500, 500, 1500};
constexpr PulseDistance kLg28{9000, 4200, 500, 550, 1500};
constexpr PulseDistance kProton{8000, 4000, 500, 500, 1500};
constexpr PulseDistance kMitsubishi{0, 0, 300, 900, 2100};
constexpr std::int32_t kProtonHalvesSpaceUs = 4000;
constexpr std::int32_t kSamsung36HalvesSpaceUs = 4500;
constexpr std::int32_t kSamsung36CheckSpaceUs = 68;  // the small pause before ~F
constexpr std::int32_t kSharpEchoUs = 40000;
constexpr std::uint32_t kMceVendor = 0x800f;
constexpr std::uint32_t kMceToggle = 0x8000;

// Bits as a pulse-distance frame; `bits` holds them in the order sent, first at bit 0.
class PulseDistanceWriter {
 public:
  explicit PulseDistanceWriter(const PulseDistance& timing) : timing_(timing) {
    if (timing.leader_mark > 0) {
      out_.Mark(timing.leader_mark);
      out_.Space(timing.leader_space);
    }
  }
  void LsbFirst(std::uint32_t value, int count) {
    for (int k = 0; k < count; ++k) Bit((value >> k) & 1);
  }
  void MsbFirst(std::uint32_t value, int count) {
    for (int k = count - 1; k >= 0; --k) Bit((value >> k) & 1);
  }
  void Bit(bool one) {
    out_.Mark(timing_.mark);
    out_.Space(one ? timing_.one_space : timing_.zero_space);
  }
  void Trailer() { out_.Mark(timing_.mark); }
  void Space(std::int32_t us) { out_.Space(us); }
  Train Take() && { return std::move(out_).Take(); }

 private:
  const PulseDistance& timing_;
  TrainWriter out_;
};

Train EncodeNec(std::uint32_t address, std::uint32_t not_address, std::uint32_t command,
                std::uint32_t not_command) {
  PulseDistanceWriter out(kNec);
  for (const std::uint32_t byte : {address, not_address, command, not_command}) {
    out.LsbFirst(byte, 8);
  }
  out.Trailer();
  return std::move(out).Take();
}

Train EncodeSanyo(std::uint32_t scancode) {
  const std::uint32_t address = scancode >> 8;
  const std::uint32_t command = scancode & 0xff;
  PulseDistanceWriter out(kNec);
  out.LsbFirst(address, 13);
  out.LsbFirst(~address, 13);
  out.LsbFirst(command, 8);
  out.LsbFirst(~command, 8);
  out.Trailer();
  return std::move(out).Take();
}

// JVC and Mitsubishi: the scancode's high byte, then its low byte, LSB first.
Train EncodeTwoBytes(const PulseDistance& timing, std::uint32_t scancode) {
  PulseDistanceWriter out(timing);
  out.LsbFirst(scancode >> 8, 8);
  out.LsbFirst(scancode, 8);
  out.Trailer();
  return std::move(out).Take();
}

Train EncodeXboxDvd(std::uint32_t scancode) {
  PulseDistanceWriter out(kXbox);
  out.MsbFirst(~scancode, 12);
  out.MsbFirst(scancode, 12);
  out.Trailer();
  return std::move(out).Take();
}

// Kaseikyo's six bytes, each LSB first.
Train EncodeKaseikyoBytes(const std::array<std::uint32_t, 6>& bytes) {
  PulseDistanceWriter out(kKaseikyo);
  for (const std::uint32_t byte : bytes) out.LsbFirst(byte, 8);
  out.Trailer();
  return std::move(out).Take();
}

std::uint32_t ScancodeBits(std::uint64_t scancode, int first, int count) {
  return static_cast<std::uint32_t>(scancode >> first) & ((1u << count) - 1);
}

// The vendor's two bytes, device, subdevice, function and their exclusive or.
Train EncodeKaseikyo(std::uint64_t scancode) {
  const auto byte = [scancode](int first) { return ScancodeBits(scancode, first, 8); };
  return EncodeKaseikyoBytes(
      {byte(24), byte(32), byte(16), byte(8), byte(0), byte(16) ^ byte(8) ^ byte(0)});
}

// The generic form, scancode 0xVVVVDSSFFE: the vendor's two bytes, the
// exclusive or of their nibbles and the device, subdevice, function, the
// extension and the exclusive or of the nibbles from the device on.
Train EncodeKaseikyoGeneric(std::uint64_t scancode) {
  const std::uint32_t vendor = ScancodeBits(scancode, 24, 16);
  const std::uint32_t device = ScancodeBits(scancode, 20, 4);
  const std::uint32_t extension = ScancodeBits(scancode, 0, 4);
  const std::uint32_t check = NibbleParity(scancode & 0xffffff);
  return EncodeKaseikyoBytes({vendor & 0xff, vendor >> 8, NibbleParity(vendor) | device << 4,
                              ScancodeBits(scancode, 12, 8), ScancodeBits(scancode, 4, 8),
                              extension | check << 4});
}

// Device and subdevice; a mark and 4.5 ms; the extension, function and the
// function's complement, each LSB first.
Train EncodeSamsung36(std::uint64_t scancode) {
  const auto field = [scancode](int first, int count) {
    return ScancodeBits(scancode, first, count);
  };
  PulseDistanceWriter out(kSamsung36);
  out.LsbFirst(field(20, 8), 8);
  out.LsbFirst(field(12, 8), 8);
  out.Trailer();
  out.Space(kSamsung36HalvesSpaceUs);
  out.LsbFirst(field(8, 4), 4);
  out.LsbFirst(field(0, 8), 8);
  out.Space(kSamsung36CheckSpaceUs);
  out.LsbFirst(~field(0, 8), 8);
  out.Trailer();
  return std::move(out).Take();
}

// The device, the 16-bit function and the sum of its nibbles, MSB first.
Train EncodeLg28(std::uint64_t scancode) {
  const auto function = static_cast<std::uint32_t>(scancode & 0xffff);
  const std::uint32_t sum = (function >> 12) + (function >> 8) + (function >> 4) + function;
  PulseDistanceWriter out(kLg28);
  out.MsbFirst(static_cast<std::uint32_t>(scancode >> 16), 8);
  out.MsbFirst(function, 16);
  out.MsbFirst(sum, 4);
  out.Trailer();
  return std::move(out).Take();
}

// Proton: the device, a mark and 4 ms, the function, each LSB first.
Train EncodeProton(std::uint32_t scancode) {
  PulseDistanceWriter out(kProton);
  out.LsbFirst(scancode >> 8, 8);
  out.Trailer();
  out.Space(kProtonHalvesSpaceUs);
  out.LsbFirst(scancode, 8);
  out.Trailer();
  return std::move(out).Take();
}

// Two halves 40 ms apart; the second inverts the command and the two last bits.
Train EncodeSharp(std::uint32_t scancode) {
  const std::uint32_t address = scancode >> 8;
  const std::uint32_t command = scancode & 0xff;
  PulseDistanceWriter out(kSharp);
  out.LsbFirst(address, 5);
  out.LsbFirst(command, 8);
  out.LsbFirst(0b01, 2);  // expansion 1, check 0
  out.Trailer();
  out.Space(kSharpEchoUs);
  out.LsbFirst(address, 5);
  out.LsbFirst(~command, 8);
  out.LsbFirst(0b10, 2);
  out.Trailer();
  return std::move(out).Take();
}

// Sony: a 2400 / 600 leader, marks of 1200 (1) or 600 (0) µs LSB first, each
// followed by 600 µs; the frame ends with the last mark.
Train EncodeSony(const IrCode& code) {
  const std::uint32_t command = code.scancode & 0x7f;
  const std::uint32_t device = code.scancode >> 16;
  const std::uint32_t extended = (code.scancode >> 8) & 0xff;
  TrainWriter out;
  out.Mark(2400);
  out.Space(600);
  const auto bits = [&](std::uint32_t value, int count) {
    for (int k = 0; k < count; ++k) {
      out.Mark((value >> k) & 1 ? 1200 : 600);
      out.Space(600);
    }
  };
  bits(command, 7);
  if (code.protocol == IrProtocol::kSony12) bits(device, 5);
  if (code.protocol == IrProtocol::kSony15) bits(device, 8);
  if (code.protocol == IrProtocol::kSony20) {
    bits(device, 5);
    bits(extended, 8);
  }
  return std::move(out).Take();
}

// RC-5: halves of 889 µs, MSB first, a 1 space then mark. RC-5X pauses 4
// halves after its 8th bit.
Train EncodeRc5(const IrCode& code) {
  const std::uint32_t s = code.scancode;
  std::uint32_t bits = 0;
  int count = 0;
  const auto push = [&](std::uint32_t value, int length) {
    bits = bits << length | (value & ((1u << length) - 1));
    count += length;
  };
  push(1, 1);  // start bit
  if (code.protocol == IrProtocol::kRc5Sz) {
    push(s >> 13, 1);  // the second start bit, the system's high bit
    push(0, 1);        // toggle
    push(s >> 6, 6);
    push(s, 6);
  } else {
    const std::uint32_t command = code.protocol == IrProtocol::kRc5 ? s : s >> 8;
    const std::uint32_t address = code.protocol == IrProtocol::kRc5 ? s >> 8 : s >> 16;
    push(~command >> 6, 1);  // the field bit: the command's inverted 7th bit
    push(0, 1);              // toggle
    push(address, 5);
    push(command, 6);
    if (code.protocol == IrProtocol::kRc5x20) push(s, 6);
  }
  constexpr std::int32_t kHalf = 889;
  TrainWriter out;
  for (int k = count - 1; k >= 0; --k) {
    if (code.protocol == IrProtocol::kRc5x20 && count - 1 - k == 8) out.Space(4 * kHalf);
    const bool one = (bits >> k) & 1;
    if (one) {
      out.Space(kHalf);
      out.Mark(kHalf);
    } else {
      out.Mark(kHalf);
      out.Space(kHalf);
    }
  }
  return std::move(out).Take();
}

// RC-6: a 2667 / 889 leader, start bit 1, three mode bits, the trailer bit of
// double halves, then the data MSB first; halves of 444 µs, a 1 mark then space.
Train EncodeRc6(const IrCode& code) {
  constexpr std::int32_t kHalf = 444;
  constexpr std::int32_t kTrailerHalf = 889;
  TrainWriter out;
  out.Mark(2667);
  out.Space(889);
  const auto bit = [&](bool one, std::int32_t half) {
    out.Space(one ? 0 : half);
    out.Mark(half);
    out.Space(one ? half : 0);
  };
  const bool mode0 = code.protocol == IrProtocol::kRc6Mode0;
  bit(true, kHalf);
  for (const bool mode_bit : {!mode0, !mode0, false}) bit(mode_bit, kHalf);
  bit(false, kTrailerHalf);
  int data_bits = 32;
  if (mode0) data_bits = 16;
  if (code.protocol == IrProtocol::kRc6Mode6a20) data_bits = 20;
  if (code.protocol == IrProtocol::kRc6Mode6a24) data_bits = 24;
  std::uint32_t data = code.scancode;
  // The MCE vendor's bit 15 is a toggle, sent as 0 as ir-ctl does.
  if (data_bits == 32 && (data >> 16) == kMceVendor) data &= ~kMceToggle;
  for (int k = data_bits - 1; k >= 0; --k) bit((data >> k) & 1, kHalf);
  return std::move(out).Take();
}

// RC-MM: a 417 / 278 leader, two bits to a 166 µs mark and a space of 278,
// 444, 611 or 778 µs, MSB first, and a last 166 µs mark.
Train EncodeRcMm(const IrCode& code) {
  constexpr std::int32_t kSpaces[] = {278, 444, 611, 778};
  int bits = 32;
  if (code.protocol == IrProtocol::kRcMm12) bits = 12;
  if (code.protocol == IrProtocol::kRcMm24) bits = 24;
  TrainWriter out;
  out.Mark(417);
  out.Space(278);
  for (int k = bits - 2; k >= 0; k -= 2) {
    out.Mark(166);
    out.Space(kSpaces[(code.scancode >> k) & 3]);
  }
  out.Mark(166);
  return std::move(out).Take();
}

// XMP: a 210 µs mark before each nibble's space (760 µs and 136 µs a unit)
// and after the last; the halves 13.8 ms apart. The OEM code is 0x44 and
// the toggle 0, as a first frame has them.
Train EncodeXmp(std::uint64_t scancode) {
  const auto nibble = [scancode](int first) { return static_cast<int>(scancode >> first) & 0xf; };
  std::array<int, 16> n = {nibble(20), 0,          nibble(16), 15,       4, 4,
                           nibble(28), nibble(24), nibble(20), 0,        0, nibble(16),
                           nibble(12), nibble(8),  nibble(4),  nibble(0)};
  for (const int half : {0, 8}) {
    int sum = 0;
    for (int k = half; k < half + 8; ++k) sum += n[k];
    n[half + 1] = (16 - sum % 16) % 16;  // each half's nibbles add up to a multiple of 16
  }
  TrainWriter out;
  for (int k = 0; k < 16; ++k) {
    if (k == 8) {
      out.Mark(210);
      out.Space(13800);
    }
    out.Mark(210);
    out.Space(760 + 136 * n[k]);
  }
  out.Mark(210);
  return std::move(out).Take();
}

// The levels of whole units as marks and spaces of `unit` µs each, a run of
// units rounded as a whole, as the kernel's encoders round their nanoseconds.
class UnitWriter {
 public:
  explicit UnitWriter(double unit) : unit_(unit) {}
  void Add(bool mark, int units) {
    if (units == 0) return;
    if (!runs_.empty() && runs_.back().first == mark) {
      runs_.back().second += units;
    } else {
      runs_.emplace_back(mark, units);
    }
  }
  Train Take() && {
    TrainWriter out;
    for (const auto& [mark, units] : runs_) {
      const auto us = static_cast<std::int32_t>(std::lround(units * unit_));
      mark ? out.Mark(us) : out.Space(us);
    }
    return std::move(out).Take();
  }

 private:
  double unit_;
  std::vector<std::pair<bool, int>> runs_;
};

// MCIR-2: an 8-unit mark, the header (4 for a key, 1 for the mouse) and 32 or
// 29 bits, MSB first, a 1 as a mark unit then a space unit.
Train EncodeMcir2(const IrCode& code) {
  const bool keyboard = code.protocol == IrProtocol::kMcir2Kbd;
  const int body_bits = keyboard ? 32 : 29;
  const std::uint64_t bits = std::uint64_t{keyboard ? 4u : 1u} << body_bits | code.scancode;
  UnitWriter out(1000.0 / 3);
  out.Add(true, 8);
  for (int k = body_bits + 5 - 1; k >= 0; --k) {
    const bool one = (bits >> k) & 1;
    out.Add(one, 1);
    out.Add(!one, 1);
  }
  return std::move(out).Take();
}

}  // namespace

std::optional<std::uint64_t> ParseScancode(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::uint64_t ScancodeMask(IrProtocol protocol) {
  switch (protocol) {
    case IrProtocol::kNec:
    case IrProtocol::kRc6Mode0:
    case IrProtocol::kJvc:
    case IrProtocol::kProton:
    case IrProtocol::kMitsubishi:
      return 0xffff;
    case IrProtocol::kNecX:
    case IrProtocol::kRc6Mode6a24:
    case IrProtocol::kRcMm24:
      return 0xffffff;
    case IrProtocol::kRc5:
      return 0x1f7f;
    case IrProtocol::kRc5x20:
      return 0x1f7f3f;
    case IrProtocol::kRc5Sz:
      return 0x2fff;
    case IrProtocol::kRc6Mode6a20:
      return 0xfffff;
    case IrProtocol::kSony12:
      return 0x1f007f;
    case IrProtocol::kSony15:
      return 0xff007f;
    case IrProtocol::kSony20:
      return 0x1fff7f;
    case IrProtocol::kSanyo:
      return 0x1fffff;
    case IrProtocol::kSharp:
      return 0x1fff;
    case IrProtocol::kXboxDvd:
    case IrProtocol::kRcMm12:
      return 0xfff;
    case IrProtocol::kKaseikyo:
    case IrProtocol::kKaseikyoGeneric:
      return 0xffffffffff;
    case IrProtocol::kSamsung36:
      return 0xfffffff;
    case IrProtocol::kLg28:
    case IrProtocol::kMcir2Kbd:
      return 0xffffff;
    case IrProtocol::kMcir2Mse:
      return 0x1fffff;
    default:
      return 0xffffffff;
  }
}

ParsedCode ParseCode(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    return {std::nullopt, "\"" + std::string(text) +
                              "\" is no code: write it as protocol:scancode, such as nec:0x4408"};
  }
  const std::string_view name = text.substr(0, colon);
  const auto protocol = IrProtocolByName(name);
  if (!protocol)
    return {std::nullopt, "\"" + std::string(name) + "\" is no protocol this program knows"};
  const auto scancode = ParseScancode(text.substr(colon + 1));
  if (!scancode) {
    return {std::nullopt, "\"" + std::string(text.substr(colon + 1)) +
                              "\" is no scancode: write a number, such as 0x4408"};
  }
  const std::uint64_t mask = ScancodeMask(*protocol);
  if ((*scancode & ~mask) != 0) {
    return {std::nullopt, std::string(text) + ": " + std::string(name) +
                              " carries only the scancode bits " + ScancodeText(mask)};
  }
  if (*protocol == IrProtocol::kRc6Mce && (*scancode >> 16) != 0x800f) {
    return {std::nullopt, std::string(text) + ": an rc6_mce scancode begins with 0x800f"};
  }
  return {IrCode{*protocol, *scancode}, {}};
}

std::vector<std::int32_t> EncodeFrame(const IrCode& code) {
  const auto s = static_cast<std::uint32_t>(code.scancode);
  switch (code.protocol) {
    case IrProtocol::kNec:
      return EncodeNec(s >> 8, ~s >> 8, s, ~s);
    case IrProtocol::kNecX:
      return EncodeNec(s >> 16, s >> 8, s, ~s);
    case IrProtocol::kNec32:
      return EncodeNec(s >> 16, s >> 24, s, s >> 8);
    case IrProtocol::kRc5:
    case IrProtocol::kRc5x20:
    case IrProtocol::kRc5Sz:
      return EncodeRc5(code);
    case IrProtocol::kRc6Mode0:
    case IrProtocol::kRc6Mode6a20:
    case IrProtocol::kRc6Mode6a24:
    case IrProtocol::kRc6Mode6a32:
    case IrProtocol::kRc6Mce:
      return EncodeRc6(code);
    case IrProtocol::kSony12:
    case IrProtocol::kSony15:
    case IrProtocol::kSony20:
      return EncodeSony(code);
    case IrProtocol::kJvc:
      return EncodeTwoBytes(kJvc, s);
    case IrProtocol::kSanyo:
      return EncodeSanyo(s);
    case IrProtocol::kSharp:
      return EncodeSharp(s);
    case IrProtocol::kXboxDvd:
      return EncodeXboxDvd(s);
    case IrProtocol::kRcMm12:
    case IrProtocol::kRcMm24:
    case IrProtocol::kRcMm32:
      return EncodeRcMm(code);
    case IrProtocol::kXmp:
      return EncodeXmp(code.scancode);
    case IrProtocol::kMcir2Kbd:
    case IrProtocol::kMcir2Mse:
      return EncodeMcir2(code);
    case IrProtocol::kKaseikyo:
      return EncodeKaseikyo(code.scancode);
    case IrProtocol::kKaseikyoGeneric:
      return EncodeKaseikyoGeneric(code.scancode);
    case IrProtocol::kSamsung36:
      return EncodeSamsung36(code.scancode);
    case IrProtocol::kLg28:
      return EncodeLg28(code.scancode);
    case IrProtocol::kProton:
      return EncodeProton(s);
    case IrProtocol::kMitsubishi:
      return EncodeTwoBytes(kMitsubishi, s);
  }
  return {};
}

std::vector<std::int32_t> EncodeTrain(const IrCode& code, int repeats) {
  const Train frame = EncodeFrame(code);
  Train train = frame;
  for (int k = 0; k < repeats; ++k) {
    train.push_back(kEncodedGapUs);
    train.insert(train.end(), frame.begin(), frame.end());
  }
  return train;
}

}  // namespace tavik
