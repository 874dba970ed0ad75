// The lircd.conf writer: a parametric remote when it reproduces the capture,
// the captured durations as raw_codes otherwise.
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "base/message_pattern.h"
#include "decode/ir_export.h"
#include "decode/ir_frames.h"

namespace tavik {
namespace {

// LIRC's defaults: a duration matches within 30 % of the expected one or 100 us.
constexpr std::int64_t kEpsPercent = 30;
constexpr std::int64_t kAepsUs = 100;
constexpr std::size_t kMostLircBits = 64;
// LIRC keeps a duration in 24 bits.
constexpr std::int64_t kLongestLircUs = 0xFFFFFF;

bool WithinLircTolerance(std::int64_t expected, std::int64_t actual) {
  const std::int64_t off = std::llabs(expected - actual);
  return off * 100 <= expected * kEpsPercent || off <= kAepsUs;
}

std::int64_t Us(double ms) {
  return ToMicroseconds(ms).value_or(0);
}

// The bits before the first stop, without the group blanks.
std::string FirstFrameBits(const std::string& logic) {
  std::string bits;
  for (const char c : logic) {
    if (c == '-') break;
    if (c == '0' || c == '1') bits += c;
  }
  return bits;
}

struct Parametric {
  bool header = false;
  std::int64_t header_mark = 0, header_space = 0;
  std::int64_t one_mark = 0, one_space = 0;
  std::int64_t zero_mark = 0, zero_space = 0;
  std::int64_t ptrail = 0;
  std::string bits;
};

// Bits in the spaces (shapes 1 and 2) or, for shape 3, in the marks with the
// bit space after each mark and the leader's space taken as the bit space.
Parametric FromRecord(const TIRTime& record, std::string bits) {
  Parametric remote;
  remote.bits = std::move(bits);
  if (record.Protocol == 3) {
    remote.header = true;
    remote.header_mark = Us(record.Start0);
    remote.header_space = Us(record.BitS);
    remote.one_mark = Us(record.Bit1);
    remote.zero_mark = Us(record.Bit0);
    remote.one_space = remote.zero_space = Us(record.BitS);
    return remote;
  }
  remote.header = record.Protocol == 1;
  remote.header_mark = Us(record.Start0);
  remote.header_space = Us(record.Start1);
  remote.one_mark = remote.zero_mark = Us(record.BitS);
  remote.one_space = Us(record.Bit1);
  remote.zero_space = Us(record.Bit0);
  remote.ptrail = Us(record.Stop0);
  return remote;
}

// What LIRC sends for the code, the last space left to the gap.
std::vector<std::int64_t> SentFrame(const Parametric& remote) {
  std::vector<std::int64_t> sent;
  if (remote.header) sent.insert(sent.end(), {remote.header_mark, remote.header_space});
  for (const char bit : remote.bits) {
    if (bit == '1') {
      sent.insert(sent.end(), {remote.one_mark, remote.one_space});
    } else {
      sent.insert(sent.end(), {remote.zero_mark, remote.zero_space});
    }
  }
  if (remote.ptrail > 0) sent.push_back(remote.ptrail);
  if (sent.size() % 2 == 0 && !sent.empty()) sent.pop_back();
  return sent;
}

// Empty when the remote reproduces `captured`, else why not.
std::string Mismatch(const std::vector<std::int64_t>& sent,
                     const std::vector<std::int64_t>& captured) {
  if (sent.size() != captured.size()) {
    return FillPattern("the first frame has %d durations, a parametric remote would send %d",
                       {std::to_string(captured.size()), std::to_string(sent.size())});
  }
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (!WithinLircTolerance(sent[i], captured[i])) {
      return FillPattern(
          "duration %d of the first frame is %d us, a parametric remote would send %d us",
          {std::to_string(i), std::to_string(captured[i]), std::to_string(sent[i])});
    }
  }
  return {};
}

// Empty when a parametric remote can stand for the record, else why not.
std::string WhyRaw(const TIRTime& record, const std::string& bits) {
  if (record.Protocol < 1 || record.Protocol > 3) {
    return "the framing shape is " + std::string(ProtocolName(record.Protocol));
  }
  if (bits.empty()) return "the first frame holds no bits";
  if (bits.size() > kMostLircBits) {
    return FillPattern("the first frame holds %d bits, more than the 64 of a LIRC code",
                       {std::to_string(bits.size())});
  }
  if (record.Bit0 <= 0 || record.Bit1 <= 0) {
    return "the capture does not show both bit values";
  }
  return {};
}

std::string HexCode(const std::string& bits) {
  std::uint64_t code = 0;
  for (const char bit : bits) code = code << 1 | (bit == '1' ? 1u : 0u);
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex;
  text.width(static_cast<std::streamsize>((bits.size() + 3) / 4));
  text.fill('0');
  text << code;
  return text.str();
}

void Pair(std::ostringstream& out, const char* key, std::int64_t mark, std::int64_t space) {
  out << "  " << key << ' ' << mark << ' ' << space << '\n';
}

using NamedDurations = std::vector<std::pair<std::string, std::int64_t>>;

// Every duration a parametric remote holds, each named for a message.
NamedDurations RemoteDurations(const Parametric& remote) {
  NamedDurations durations;
  if (remote.header) {
    durations.emplace_back("header mark", remote.header_mark);
    durations.emplace_back("header space", remote.header_space);
  }
  durations.emplace_back("one mark", remote.one_mark);
  durations.emplace_back("one space", remote.one_space);
  durations.emplace_back("zero mark", remote.zero_mark);
  durations.emplace_back("zero space", remote.zero_space);
  durations.emplace_back("trailing mark", remote.ptrail);
  return durations;
}

NamedDurations FrameDurations(const IrFrame& frame) {
  NamedDurations durations;
  for (std::size_t i = 0; i < frame.durations_us.size(); ++i) {
    durations.emplace_back("duration " + std::to_string(i) + " of the first frame",
                           frame.durations_us[i]);
  }
  return durations;
}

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

// With a captured gap the remote repeats at the captured period (CONST_LENGTH,
// `gap_us` the whole frame length); without one, `gap_us` is the shortest
// silence after a frame, so the remote's own repeats at whatever period it uses
// are still accepted.
std::string ParametricText(const ExportOptions& names, const Parametric& remote, bool const_length,
                           std::int64_t gap_us) {
  std::ostringstream out;
  out << "begin remote\n"
      << "  name  " << LircName(names.name) << '\n'
      << "  bits  " << remote.bits.size() << '\n'
      << "  flags SPACE_ENC" << (const_length ? "|CONST_LENGTH" : "") << '\n'
      << "  eps   " << kEpsPercent << '\n'
      << "  aeps  " << kAepsUs << '\n';
  if (remote.header) Pair(out, "header", remote.header_mark, remote.header_space);
  Pair(out, "one   ", remote.one_mark, remote.one_space);
  Pair(out, "zero  ", remote.zero_mark, remote.zero_space);
  if (remote.ptrail > 0) out << "  ptrail " << remote.ptrail << '\n';
  out << "  gap   " << gap_us << '\n'
      << "  begin codes\n"
      << "    " << LircName(names.key) << ' ' << HexCode(remote.bits) << '\n'
      << "  end codes\n"
      << "end remote\n";
  return out.str();
}

std::string RawText(const ExportOptions& names, const IrFrame& frame, std::int64_t gap_us) {
  std::ostringstream out;
  out << "begin remote\n"
      << "  name  " << LircName(names.name) << '\n'
      << "  flags RAW_CODES\n"
      << "  eps   " << kEpsPercent << '\n'
      << "  aeps  " << kAepsUs << '\n'
      << "  gap   " << gap_us << '\n'
      << "  begin raw_codes\n"
      << "    name " << LircName(names.key) << '\n';
  for (std::size_t i = 0; i < frame.durations_us.size(); ++i) {
    out << (i % 8 == 0 ? "      " : " ") << frame.durations_us[i];
    if (i % 8 == 7 || i + 1 == frame.durations_us.size()) out << '\n';
  }
  out << "  end raw_codes\n"
      << "end remote\n";
  return out.str();
}

}  // namespace

std::string LircName(std::string_view name) {
  std::string clean;
  for (const char c : name) clean += (static_cast<unsigned char>(c) <= 32 || c == '#') ? '_' : c;
  return clean.empty() ? "tavik" : clean;
}

ExportResult ExportLirc(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  const IrFrames split = SplitFrames(record);
  if (!split.error.empty()) {
    result.error = split.error;
    return result;
  }
  if (split.frames.empty()) {
    result.error = kNoDurationsToExport;
    return result;
  }
  const IrFrame& first = split.frames.front();
  const std::string bits = FirstFrameBits(record.Logic);
  std::string why_raw = WhyRaw(record, bits);
  Parametric remote;
  if (why_raw.empty()) {
    remote = FromRecord(record, bits);
    why_raw = Mismatch(SentFrame(remote), first.durations_us);
  }
  // A captured gap makes a remote of that period (unless the period is longer
  // than LIRC can hold); without one the gap is the shortest silence after a
  // frame, so the remote's repeats at any usual period still match.
  const std::int64_t gap_us = first.gap_us.value_or(ShortestGapUs(record));
  const bool const_length =
      why_raw.empty() && first.gap_us && FrameLengthUs(first) + gap_us <= kLongestLircUs;
  const std::int64_t written_gap_us = const_length ? FrameLengthUs(first) + gap_us : gap_us;
  NamedDurations written = why_raw.empty() ? RemoteDurations(remote) : FrameDurations(first);
  written.emplace_back("gap after the first frame", gap_us);
  result.error = BeyondLirc(written);
  if (!result.error.empty()) return result;
  if (!why_raw.empty()) {
    result.notes.push_back("wrote raw_codes: " + why_raw);
    result.text = RawText(options, first, gap_us);
    return result;
  }
  result.text = ParametricText(options, remote, const_length, written_gap_us);
  return result;
}

}  // namespace tavik
