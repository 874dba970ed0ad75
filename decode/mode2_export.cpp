// The mode2 writer: the record's durations back as "pulse" and "space" lines.
#include "decode/ir_export.h"
#include "decode/ir_frames.h"
#include "decode/mode2.h"

namespace tavik {

ExportResult ExportModeTwo(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  result.error = record.Times.empty() ? kNoDurationsToExport : CheckDurations(record);
  if (!result.error.empty()) return result;
  if (options.gap_after_ms && !ToMicroseconds(*options.gap_after_ms)) {
    result.error = "The gap after the capture cannot be exported";
    return result;
  }
  std::string& text = result.text;
  text.reserve(record.Times.size() * 12 + 40);
  if (options.lead_in) text += kModeTwoLeadIn;
  // LIRC's decoders take a frame only once the silence after it has come. A
  // record that ends in a space has that silence begun: one line holds both,
  // as mode2 never writes two spaces in a row.
  const std::int64_t silence_us =
      options.gap_after_ms ? *ToMicroseconds(*options.gap_after_ms) : kTrainGapUs;
  const std::size_t count = record.Times.size();
  for (std::size_t i = 0; i < count; ++i) {
    const bool space = i % 2 == 1;
    std::int64_t us = *ToMicroseconds(record.Times[i].Time);
    if (space && i + 1 == count) us += silence_us;
    text += space ? "space " : "pulse ";
    text += std::to_string(us);
    text += '\n';
  }
  if (count % 2 == 1) {
    text += "space ";
    text += std::to_string(silence_us);
    text += '\n';
  }
  return result;
}

}  // namespace tavik
