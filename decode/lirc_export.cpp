// The lircd.conf writer: the keys grouped by the shape of their codes, each
// group fitted as a parametric remote, sent by LIRC's rules and compared with
// its captures, and written raw where the comparison fails.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "base/message_pattern.h"
#include "decode/ir_export.h"
#include "decode/ir_frames.h"
#include "decode/keymap_export.h"
#include "decode/lirc_fit.h"
#include "decode/lircd_conf_writer.h"
#include "decode/protocol_recogniser.h"

namespace tavik {
namespace {

// LIRC's defaults: a duration matches within 30 % of the expected one or 100 us.
constexpr std::int64_t kEpsPercent = 30;
constexpr std::int64_t kAepsUs = 100;
// A receiver stretches marks by up to 100 us, over a fifth of a duration
// shorter than this (RC-6's 444 us half bit); such a remote allows 150 us.
constexpr std::int64_t kShortDurationUs = 500;
constexpr std::int64_t kShortDurationAepsUs = 150;

std::int64_t AepsFor(std::int64_t shortest_us) {
  return shortest_us < kShortDurationUs ? kShortDurationAepsUs : kAepsUs;
}

std::int64_t Shortest(const std::vector<std::int64_t>& durations) {
  std::int64_t shortest = kShortDurationUs;
  for (const std::int64_t us : durations) {
    if (us > 0) shortest = std::min(shortest, us);
  }
  return shortest;
}
// LIRC keeps a duration in 24 bits.
constexpr std::int64_t kLongestLircUs = 0xFFFFFF;
// A code keeps this many bits; the leading bits all keys share before them are pre_data.
constexpr int kCodeBits = 16;

bool WithinLircTolerance(std::int64_t expected, std::int64_t actual) {
  const std::int64_t off = std::llabs(expected - actual);
  return off * 100 <= expected * kEpsPercent || off <= kAepsUs;
}

std::uint64_t BitsValue(std::string_view bits) {
  std::uint64_t value = 0;
  for (const char bit : bits) value = value << 1 | (bit == '1' ? 1u : 0u);
  return value;
}

std::string HexCode(std::string_view bits) {
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex;
  text.width(static_cast<std::streamsize>((bits.size() + 3) / 4));
  text.fill('0');
  text << BitsValue(bits);
  return text.str();
}

std::string HexMask(std::uint64_t mask) {
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex << mask;
  return text.str();
}

// The recogniser's frames end at a space this long.
constexpr std::int64_t kFrameGapUs = 6000;

// The frame that starts at `start`: up to the first long space, or the end.
IrFrame FrameAt(const std::vector<std::int32_t>& train, std::size_t start) {
  IrFrame frame;
  for (std::size_t i = start; i < train.size(); ++i) {
    if (i % 2 == 1 && train[i] >= kFrameGapUs) {
      frame.gap_us = train[i];
      break;
    }
    frame.durations_us.push_back(train[i]);
  }
  return frame;
}

// The key as captured: its first frame, a repeat frame of its own, its
// period. A recognised code's frame is where the recogniser found it; a train
// of no known code is cut where the decoder saw frames end.
std::string Capture(const KeyToWrite& key, CapturedKey& captured) {
  const IrFrames split = SplitFrames(*key.record);
  if (!split.error.empty()) return split.error;
  if (split.frames.empty()) return kNoDurationsToExport;
  std::vector<std::int32_t> train;
  for (const IrFrame& frame : split.frames) {
    for (const std::int64_t us : frame.durations_us) train.push_back(static_cast<std::int32_t>(us));
    if (frame.gap_us) train.push_back(static_cast<std::int32_t>(*frame.gap_us));
  }
  // The codes the caller recognised index the record's durations, the same as
  // `train` unless a gap without a frame before it was left out.
  const bool given = key.codes != nullptr && train.size() == key.record->Times.size();
  const std::vector<IrCode> recognised = given ? std::vector<IrCode>() : RecogniseCodes(train);
  const std::vector<IrCode>& codes = given ? *key.codes : recognised;
  captured.code = FirstCode(codes);
  IrFrame first = split.frames.front();
  if (captured.code) {
    first = FrameAt(train, captured.code->start);
    const auto next = std::find_if(codes.begin(), codes.end(), [&](const IrCode& code) {
      return code.start > captured.code->start;
    });
    if (next != codes.end() && next->repeat) {
      captured.repeat_frame = FrameAt(train, next->start).durations_us;
    }
  }
  captured.frame = first.durations_us;
  captured.shortest_gap_us = first.gap_us.value_or(ShortestGapUs(*key.record));
  if (first.gap_us) captured.period_us = FrameLengthUs(first) + *first.gap_us;
  return {};
}

// Empty when `sent` reproduces `captured`, else why not.
std::string Mismatch(const std::string& what, const std::vector<std::int64_t>& sent,
                     const std::vector<std::int64_t>& captured) {
  if (sent.size() != captured.size()) {
    return FillPattern("%s has %d durations, a parametric remote would send %d",
                       {what, std::to_string(captured.size()), std::to_string(sent.size())});
  }
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (!WithinLircTolerance(sent[i], captured[i])) {
      return FillPattern(
          "duration %d of %s is %d us, a parametric remote would send %d us",
          {std::to_string(i), what, std::to_string(captured[i]), std::to_string(sent[i])});
    }
  }
  return {};
}

// A NEC-style repeat frame (mark, space, the trailing mark) becomes `repeat`.
void TakeRepeat(LircdRemote& remote, const std::vector<CapturedKey>& keys) {
  for (const CapturedKey& key : keys) {
    if (key.repeat_frame.size() == 3) {
      remote.repeat = {key.repeat_frame[0], key.repeat_frame[1]};
      return;
    }
  }
}

// The mean captured period makes a remote of fixed length; without one the
// gap is the shortest silence after a frame, so LIRC takes repeats at any
// usual period.
void TakeGap(LircdRemote& remote, const std::vector<CapturedKey>& keys) {
  std::int64_t sum = 0, count = 0;
  for (const CapturedKey& key : keys) {
    if (key.period_us) {
      sum += *key.period_us;
      ++count;
    }
  }
  const std::int64_t period = count > 0 ? (sum + count / 2) / count : 0;
  remote.const_length = count > 0 && period <= kLongestLircUs;
  if (remote.const_length) {
    remote.gap = period;
    return;
  }
  remote.gap = keys.front().shortest_gap_us;
  for (const CapturedKey& key : keys) remote.gap = std::min(remote.gap, key.shortest_gap_us);
}

// Empty when the remote sends every key as captured (toggle bits as captured).
std::string WhyNotReproduced(const FittedRemote& fitted, const std::vector<CapturedKey>& keys) {
  LircdRemote remote = fitted.remote;
  remote.toggle_bit_mask = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const CapturedKey& key = keys[i];
    const LircdCode code{key.name, BitsValue(fitted.bits[i]), {}, 0};
    const bool repeats = !key.repeat_frame.empty() && remote.repeat.Present();
    const std::vector<LircFrame> sent = LircdCodeFrames(remote, code, repeats ? 1 : 0);
    if (sent.empty()) return "the remote would send nothing for " + key.name;
    std::string why = Mismatch("the first frame of " + key.name, sent[0].durations_us, key.frame);
    if (why.empty() && repeats) {
      why = Mismatch("the repeat frame of " + key.name, sent[1].durations_us, key.repeat_frame);
    }
    if (!why.empty()) return why;
  }
  return {};
}

// pre_data: the bits before the last 16 when every key shares them (toggle
// bits aside), as a remote's address is; else none.
int SharedLeadingBits(const FittedRemote& fitted) {
  const auto all = static_cast<int>(fitted.bits.front().size());
  if (all <= kCodeBits) return 0;
  const int shared = all - kCodeBits;
  for (const std::string& bits : fitted.bits) {
    for (int i = 0; i < shared; ++i) {
      const std::uint64_t mask = std::uint64_t{1} << (all - 1 - i);
      if ((fitted.remote.toggle_bit_mask & mask) == 0 && bits[i] != fitted.bits.front()[i]) {
        return 0;
      }
    }
  }
  return shared;
}

// The key's bits with its toggle bits cleared, as LIRC keeps them.
std::string WithoutToggle(std::string bits, std::uint64_t toggle_mask) {
  const auto all = static_cast<int>(bits.size());
  for (int i = 0; i < all; ++i) {
    if ((toggle_mask & (std::uint64_t{1} << (all - 1 - i))) != 0) bits[i] = '0';
  }
  return bits;
}

using NamedDurations = std::vector<std::pair<std::string, std::int64_t>>;

// Empty when LIRC can hold every duration, else why not.
std::string BeyondLirc(const NamedDurations& durations) {
  for (const auto& [what, us] : durations) {
    if (us > kLongestLircUs) {
      return FillPattern("The %s, %d us, is longer than the %d us LIRC can hold",
                         {what, std::to_string(us), std::to_string(kLongestLircUs)});
    }
  }
  return {};
}

NamedDurations RemoteDurations(const LircdRemote& remote) {
  return {{"header mark", remote.header.mark},   {"header space", remote.header.space},
          {"one mark", remote.one.mark},         {"one space", remote.one.space},
          {"zero mark", remote.zero.mark},       {"zero space", remote.zero.space},
          {"trailing mark", remote.ptrail},      {"repeat mark", remote.repeat.mark},
          {"repeat space", remote.repeat.space}, {"gap after the first frame", remote.gap}};
}

void Pair(std::ostringstream& out, const char* key, const LircPair& pair) {
  if (pair.Present()) out << "  " << key << ' ' << pair.mark << ' ' << pair.space << '\n';
}

std::string ParametricText(const std::string& name, const LircdRemote& remote, int carrier_hz) {
  static const std::map<LircEncoding, const char*> kFlags = {{LircEncoding::kSpace, "SPACE_ENC"},
                                                             {LircEncoding::kShift, "RC5"},
                                                             {LircEncoding::kRc6, "RC6"}};
  std::ostringstream out;
  out << "begin remote\n"
      << "  name  " << LircName(name) << '\n'
      << "  bits  " << remote.bits << '\n'
      << "  flags " << kFlags.at(remote.encoding) << (remote.const_length ? "|CONST_LENGTH" : "")
      << '\n'
      << "  eps   " << kEpsPercent << '\n'
      << "  aeps  "
      << AepsFor(Shortest({remote.one.mark, remote.one.space, remote.zero.mark, remote.zero.space,
                           remote.plead, remote.ptrail}))
      << '\n';
  Pair(out, "header", remote.header);
  Pair(out, "one   ", remote.one);
  Pair(out, "zero  ", remote.zero);
  if (remote.plead > 0) out << "  plead  " << remote.plead << '\n';
  if (remote.ptrail > 0) out << "  ptrail " << remote.ptrail << '\n';
  Pair(out, "repeat", remote.repeat);
  if (remote.pre_data_bits > 0) {
    out << "  pre_data_bits " << remote.pre_data_bits << '\n'
        << "  pre_data " << HexMask(remote.pre_data) << '\n';
  }
  out << "  gap   " << remote.gap << '\n';
  if (remote.toggle_bit_mask != 0) {
    out << "  toggle_bit_mask " << HexMask(remote.toggle_bit_mask) << '\n';
  }
  if (remote.rc6_mask != 0) out << "  rc6_mask " << HexMask(remote.rc6_mask) << '\n';
  out << "  frequency " << carrier_hz << '\n' << "  begin codes\n";
  for (const LircdCode& code : remote.codes) {
    std::string bits;
    for (int i = remote.bits - 1; i >= 0; --i) bits += ((code.code >> i) & 1) != 0 ? '1' : '0';
    out << "    " << code.name << ' ' << HexCode(bits) << '\n';
  }
  out << "  end codes\n"
      << "end remote\n";
  return out.str();
}

std::string RawText(const std::string& name, const LircdRemote& remote,
                    const std::vector<CapturedKey>& keys, int carrier_hz) {
  std::int64_t shortest = kShortDurationUs;
  for (const CapturedKey& key : keys) shortest = std::min(shortest, Shortest(key.frame));
  std::ostringstream out;
  out << "begin remote\n"
      << "  name  " << LircName(name) << '\n'
      << "  flags RAW_CODES" << (remote.const_length ? "|CONST_LENGTH" : "") << '\n'
      << "  eps   " << kEpsPercent << '\n'
      << "  aeps  " << AepsFor(shortest) << '\n'
      << "  frequency " << carrier_hz << '\n'
      << "  gap   " << remote.gap << '\n'
      << "  begin raw_codes\n";
  for (const CapturedKey& key : keys) {
    out << "    name " << key.name << '\n';
    for (std::size_t i = 0; i < key.frame.size(); ++i) {
      out << (i % 8 == 0 ? "      " : " ") << key.frame[i];
      if (i % 8 == 7 || i + 1 == key.frame.size()) out << '\n';
    }
  }
  out << "  end raw_codes\n"
      << "end remote\n";
  return out.str();
}

// One remote of keys of one shape: parametric when it reproduces them.
void WriteRemote(const std::string& name, LircShape shape, const std::vector<CapturedKey>& keys,
                 int carrier_hz, const std::string& note_prefix, ExportResult& result) {
  FittedRemote fitted = FitRemote(shape, keys);
  LircdRemote& remote = fitted.remote;
  std::string why_raw = fitted.why_not;
  if (why_raw.empty()) {
    if (shape == LircShape::kSpace) TakeRepeat(remote, keys);
    TakeGap(remote, keys);
    why_raw = WhyNotReproduced(fitted, keys);
  }
  if (why_raw.empty()) {
    if (const std::string error = BeyondLirc(RemoteDurations(remote)); !error.empty()) {
      result.error = error;
      return;
    }
    const int shared = SharedLeadingBits(fitted);
    const std::string first = WithoutToggle(fitted.bits.front(), remote.toggle_bit_mask);
    remote.pre_data_bits = shared;
    remote.pre_data = BitsValue(std::string_view(first).substr(0, shared));
    remote.bits -= shared;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string bits = WithoutToggle(fitted.bits[i], remote.toggle_bit_mask);
      remote.codes.push_back(
          {keys[i].name, BitsValue(std::string_view(bits).substr(shared)), {}, 0});
    }
    result.text += ParametricText(name, remote, carrier_hz);
    return;
  }
  LircdRemote raw;
  TakeGap(raw, keys);
  NamedDurations written;
  for (const CapturedKey& key : keys) {
    const std::string of = keys.size() > 1 ? " of " + key.name : "";
    for (std::size_t i = 0; i < key.frame.size(); ++i) {
      written.emplace_back("duration " + std::to_string(i) + " of the first frame" + of,
                           key.frame[i]);
    }
  }
  written.emplace_back("gap after the first frame", raw.gap);
  if (const std::string error = BeyondLirc(written); !error.empty()) {
    result.error = error;
    return;
  }
  result.notes.push_back(note_prefix + "wrote raw_codes: " + why_raw);
  result.text += RawText(name, raw, keys, carrier_hz);
}

// Keys whose codes share a protocol family share a remote.
struct KeyGroup {
  std::string family;
  LircShape shape;
  std::vector<CapturedKey> keys;
};

std::string FamilyOf(const std::optional<IrCode>& code) {
  if (!code) return "unnamed";
  switch (code->protocol) {
    case IrProtocol::kNec:
    case IrProtocol::kNecX:
    case IrProtocol::kNec32:
      return "nec";
    default:
      return std::string(IrProtocolName(code->protocol));
  }
}

std::string UniqueName(const std::string& name, std::set<std::string>& used) {
  std::string unique = name;
  for (int n = 2; !used.insert(unique).second; ++n) unique = name + "_" + std::to_string(n);
  return unique;
}

}  // namespace

std::string LircName(std::string_view name) {
  std::string clean;
  for (const char c : name) clean += (static_cast<unsigned char>(c) <= 32 || c == '#') ? '_' : c;
  return clean.empty() ? "tavik" : clean;
}

ExportResult ExportLircdRemote(const std::vector<KeyToWrite>& keys, const std::string& name,
                               int carrier_hz) {
  ExportResult result;
  std::vector<KeyGroup> groups;
  std::set<std::string> used;
  for (const KeyToWrite& key : keys) {
    CapturedKey captured;
    captured.name = UniqueName(LircName(key.name), used);
    if (const std::string error = Capture(key, captured); !error.empty()) {
      result.error = keys.size() > 1 ? key.name + ": " + error : error;
      return result;
    }
    const std::string family = FamilyOf(captured.code);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const KeyGroup& g) { return g.family == family; });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), {family, ShapeOf(captured.code), {}});
    }
    group->keys.push_back(std::move(captured));
  }
  if (groups.empty()) {
    result.error = kNoDurationsToExport;
    return result;
  }
  for (std::size_t i = 0; i < groups.size() && result.error.empty(); ++i) {
    if (i > 0) result.text += '\n';
    const std::string remote_name = i == 0 ? name : name + "_" + groups[i].family;
    const std::string note_prefix = groups.size() > 1 ? remote_name + ": " : "";
    WriteRemote(remote_name, groups[i].shape, groups[i].keys, carrier_hz, note_prefix, result);
  }
  if (!result.error.empty()) {
    result.text.clear();
    result.notes.clear();
  }
  return result;
}

ExportResult ExportLirc(const TIRTime& record, const ExportOptions& options) {
  return ExportLircdRemote({{options.key, &record, options.codes}}, options.name,
                           static_cast<int>(std::lround(options.carrier_khz * 1000)));
}

}  // namespace tavik
