// Decoding a record frame by frame.
#include "decode/frame_decoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/prompter.h"
#include "decode/decoder.h"
#include "decode/protocol_recogniser.h"

namespace tavik {
namespace {

// Keeps the decoder's first complaint about a frame for that frame.
class FirstErrorPrompter : public Prompter {
 public:
  void ShowError(const std::string& text) override {
    if (error.empty()) error = text;
  }
  bool AskYesNo(const std::string&) override { return false; }
  std::string error;
};

// A frame sent in parts (an air conditioner's header and bytes, a pause, a
// second header and more bytes) is told from a frame and its repeats by
// these: each part carries at least a byte, all start with the same leader,
// no part repeats another's bits, and the pause is short.
constexpr std::size_t kFewestPartBits = 8;
constexpr double kLeaderTolerance = 0.2;  // of the longer of two leader durations
constexpr double kLongestPartPauseMs = 60;
constexpr std::size_t kMostParts = 8;  // real remotes send two or three; keeps the check linear

bool IsGap(const TIRTime& record, std::size_t index) {
  return index % 2 == 1 && record.Times[index].Kind == kKindStop;
}

// The frames' index ranges: a frame ends before a gap, and a trailing space is
// no part of the last frame.
std::vector<FrameBits> FrameRanges(const TIRTime& record) {
  std::vector<FrameBits> frames;
  const std::size_t n = record.Times.size();
  std::size_t first = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    const bool ends = i == n || IsGap(record, i) || (i + 1 == n && i % 2 == 1);
    if (!ends) continue;
    if (i > first) {
      FrameBits frame;
      frame.first = first;
      frame.count = i - first;
      frames.push_back(std::move(frame));
    }
    first = i + 1;
  }
  return frames;
}

void DecodeAlone(const TIRTime& record, FrameBits& frame) {
  TIRTime alone;
  alone.Times.assign(record.Times.begin() + static_cast<std::ptrdiff_t>(frame.first),
                     record.Times.begin() + static_cast<std::ptrdiff_t>(frame.first + frame.count));
  for (TIRTimeItem& item : alone.Times) item.Kind = kKindUnclassified;
  alone.Count = static_cast<std::int32_t>(alone.Times.size());
  FirstErrorPrompter prompter;
  Decode(alone, prompter);
  frame.error = std::move(prompter.error);
  for (const char c : alone.Logic) {
    if (c == '0' || c == '1') frame.bits += c;
  }
  frame.bytes = PackBits(frame.bits);
}

bool SameLeader(const TIRTime& record, const FrameBits& a, const FrameBits& b) {
  if (a.count < 2 || b.count < 2) return false;
  for (std::size_t k = 0; k < 2; ++k) {
    const double ta = record.Times[a.first + k].Time;
    const double tb = record.Times[b.first + k].Time;
    if (std::abs(ta - tb) > kLeaderTolerance * std::max(ta, tb)) return false;
  }
  return true;
}

bool CanBePart(const FrameBits& piece) {
  return !piece.code && piece.error.empty() && piece.bits.size() >= kFewestPartBits;
}

double PauseBefore(const TIRTime& record, const FrameBits& piece) {
  return record.Times[piece.first - 1].Time;
}

// Whether `piece` goes on the frame whose pieces `group` holds.
bool ContinuesFrame(const TIRTime& record, const std::vector<FrameBits>& pieces,
                    const std::vector<std::size_t>& group, const FrameBits& piece) {
  const FrameBits& head = pieces[group.front()];
  if (group.size() == kMostParts) return false;
  if (!CanBePart(head) || !CanBePart(piece) || !SameLeader(record, head, piece)) return false;
  if (PauseBefore(record, piece) > kLongestPartPauseMs) return false;
  return std::none_of(group.begin(), group.end(),
                      [&](std::size_t k) { return pieces[k].bits == piece.bits; });
}

// The pieces of each frame. When the longest pause inside a frame is not
// shorter than the shortest gap between two frames, the gaps say nothing
// about where frames end, and every piece stays a frame of its own.
std::vector<std::vector<std::size_t>> GroupParts(const TIRTime& record,
                                                 const std::vector<FrameBits>& pieces) {
  std::vector<std::vector<std::size_t>> groups;
  double longest_pause = 0;
  double shortest_gap = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!groups.empty() && ContinuesFrame(record, pieces, groups.back(), pieces[i])) {
      groups.back().push_back(i);
      longest_pause = std::max(longest_pause, PauseBefore(record, pieces[i]));
      continue;
    }
    if (!groups.empty()) shortest_gap = std::min(shortest_gap, PauseBefore(record, pieces[i]));
    groups.push_back({i});
  }
  if (longest_pause >= shortest_gap) {
    groups.assign(pieces.size(), {});
    for (std::size_t i = 0; i < pieces.size(); ++i) groups[i] = {i};
  }
  return groups;
}

// One frame of the pieces, their bits one after another, each later part's start kept.
FrameBits Joined(const std::vector<FrameBits>& pieces, const std::vector<std::size_t>& group) {
  FrameBits frame = pieces[group.front()];
  for (std::size_t k = 1; k < group.size(); ++k) {
    const FrameBits& part = pieces[group[k]];
    frame.later_parts.push_back({part.first, frame.bits.size()});
    frame.bits += part.bits;
    frame.count = part.first + part.count - frame.first;
  }
  frame.bytes = PackBits(frame.bits);
  return frame;
}

}  // namespace

std::vector<std::uint8_t> PackBits(const std::string& bits) {
  std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i] == '1') bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | 0x80u >> (i % 8));
  }
  return bytes;
}

std::vector<FrameBits> DecodeFrames(const TIRTime& record) {
  std::vector<FrameBits> frames = FrameRanges(record);
  for (FrameBits& frame : frames) DecodeAlone(record, frame);
  // Codes and frames both run in order, so one pass pairs them.
  std::size_t next = 0;
  for (const IrCode& code : RecogniseCodes(record)) {
    while (next < frames.size() && frames[next].first + frames[next].count <= code.start) ++next;
    if (next == frames.size()) break;
    if (code.start >= frames[next].first && !frames[next].code) frames[next].code = code;
  }
  const std::vector<std::vector<std::size_t>> groups = GroupParts(record, frames);
  if (groups.size() == frames.size()) return frames;
  std::vector<FrameBits> joined;
  joined.reserve(groups.size());
  for (const std::vector<std::size_t>& group : groups) joined.push_back(Joined(frames, group));
  return joined;
}

}  // namespace tavik
