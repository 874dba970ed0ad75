// The Pronto writer: learned (0000) codes with one burst pair per mark and space.
#include <cmath>
#include <cstdint>

#include "base/message_pattern.h"
#include "base/number_format.h"
#include "decode/ir_export.h"
#include "decode/ir_frames.h"

namespace tavik {
namespace {

// One unit of the frequency word is this many microseconds of carrier period.
constexpr double kProntoClockUs = 0.241246;
constexpr std::int64_t kLargestWord = 0xFFFF;

void AppendWord(std::string& text, std::int64_t word) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (!text.empty()) text += ' ';
  for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(word >> shift) & 0xF];
}

// The frame and its gap as carrier periods; false when one does not fit a word.
bool AppendBursts(std::vector<std::int64_t>& bursts, const IrFrame& frame, std::int64_t gap_us,
                  double period_us) {
  std::vector<std::int64_t> durations = frame.durations_us;
  durations.push_back(gap_us);
  for (const std::int64_t us : durations) {
    const auto periods = std::llround(static_cast<double>(us) / period_us);
    if (periods > kLargestWord) return false;
    bursts.push_back(periods);
  }
  return true;
}

// The decoder may class a space inside a bi-phase code, as short as a bit, as
// a stop: only a silence a receiver takes for a frame's end parts frames here.
std::vector<IrFrame> FramesApart(IrFrames split, const TIRTime& record) {
  std::vector<IrFrame> frames;
  const std::int64_t shortest = ShortestGapUs(record);
  for (IrFrame& frame : split.frames) {
    if (!frames.empty() && frames.back().gap_us && *frames.back().gap_us < shortest) {
      IrFrame& joined = frames.back();
      joined.durations_us.push_back(*joined.gap_us);
      joined.durations_us.insert(joined.durations_us.end(), frame.durations_us.begin(),
                                 frame.durations_us.end());
      joined.gap_us = frame.gap_us;
    } else {
      frames.push_back(std::move(frame));
    }
  }
  return frames;
}

}  // namespace

ExportResult ExportPronto(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  const double word = std::isfinite(options.carrier_khz) && options.carrier_khz > 0
                          ? std::round(1000.0 / (options.carrier_khz * kProntoClockUs))
                          : 0;
  if (word < 1 || word > kLargestWord) {
    result.error = FillPattern("A carrier of %s kHz cannot be written as Pronto",
                               {FormatRoundTrip(options.carrier_khz)});
    return result;
  }
  IrFrames split = SplitFrames(record);
  if (!split.error.empty() || split.frames.empty()) {
    result.error = split.error.empty() ? kNoDurationsToExport : split.error;
    return result;
  }
  const std::vector<IrFrame> frames = FramesApart(std::move(split), record);
  const double period_us = word * kProntoClockUs;
  const IrFrame& once = frames[0];
  const std::int64_t once_gap = GapOrDefaultUs(once, record);
  std::vector<std::int64_t> bursts;
  bool fits = AppendBursts(bursts, once, once_gap, period_us);
  const std::size_t once_pairs = bursts.size() / 2;
  if (frames.size() > 1) {
    // A repeat frame that ends the capture repeats after the same gap as the first.
    const IrFrame& repeat = frames[1];
    fits = fits && AppendBursts(bursts, repeat, repeat.gap_us.value_or(once_gap), period_us);
  }
  if (!fits) {
    result.error = FillPattern("A duration is longer than Pronto can hold at %s kHz",
                               {FormatRoundTrip(options.carrier_khz)});
    return result;
  }
  if (once_pairs > kLargestWord || bursts.size() / 2 - once_pairs > kLargestWord) {
    result.error = "A frame has more mark and space pairs than Pronto can count";
    return result;
  }
  AppendWord(result.text, 0);
  AppendWord(result.text, static_cast<std::int64_t>(word));
  AppendWord(result.text, static_cast<std::int64_t>(once_pairs));
  AppendWord(result.text, static_cast<std::int64_t>(bursts.size() / 2 - once_pairs));
  for (const std::int64_t periods : bursts) AppendWord(result.text, periods);
  result.text += '\n';
  return result;
}

}  // namespace tavik
