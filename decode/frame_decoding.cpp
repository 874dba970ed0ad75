// Decoding a record frame by frame.
#include "decode/frame_decoding.h"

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
  return frames;
}

}  // namespace tavik
