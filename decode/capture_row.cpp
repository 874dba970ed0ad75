// A capture analysed once for the list.
#include "decode/capture_row.h"

#include "base/number_format.h"
#include "base/prompter.h"
#include "decode/decoder.h"
#include "decode/frame_decoding.h"
#include "decode/protocol_recogniser.h"

namespace tavik {
namespace {

// The decoder's complaints about a capture stay with its frames (FrameBits::error);
// the list asks nothing.
class SilentPrompter : public Prompter {
 public:
  void ShowError(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

}  // namespace

std::string DurationsTextOfMs(std::span<const double> durations_ms) {
  std::string text;
  text.reserve(durations_ms.size() * 7);
  for (std::size_t i = 0; i < durations_ms.size(); ++i) {
    text += MarkLetters[i % 2 == 0 ? 1 : 0];
    text += FormatRoundTrip(durations_ms[i]);
  }
  return text;
}

TIRTime AnalyseDurations(std::span<const double> durations_ms) {
  TIRTime record;
  ClearIRTime(record);
  record.Text = DurationsTextOfMs(durations_ms);
  record.Times.reserve(durations_ms.size());
  for (const double ms : durations_ms) record.Times.push_back(TIRTimeItem{ms, kKindUnclassified});
  record.Count = static_cast<std::int32_t>(record.Times.size());
  SilentPrompter prompter;
  if (record.Count > 0) Decode(record, prompter);
  return record;
}

std::string FrameBytesText(const std::vector<FrameBits>& frames) {
  std::string text;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (f > 0) text += " | ";
    if (frames[f].bytes.empty()) {
      text += '-';
      continue;
    }
    for (std::size_t b = 0; b < frames[f].bytes.size(); ++b) {
      if (b > 0) text += ' ';
      text += FormatHexByte(frames[f].bytes[b]);
    }
  }
  return text;
}

CaptureRow MakeCaptureRow(std::string time, std::string source, std::vector<double> durations_ms,
                          std::optional<int> carrier_hz, std::string key) {
  CaptureRow row;
  row.time = std::move(time);
  row.source = std::move(source);
  row.carrier_hz = carrier_hz;
  row.key = std::move(key);
  const TIRTime record = AnalyseDurations(durations_ms);
  row.decoded.frames = DecodeFrames(record);
  row.decoded.durations_ms = std::move(durations_ms);
  row.codes = RecogniseCodes(record);
  row.codes_text = CodesSummary(row.codes);
  row.frame_bytes_text = FrameBytesText(row.decoded.frames);
  return row;
}

}  // namespace tavik
