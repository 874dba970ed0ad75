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
  for (std::size_t i = 0; i < record.Times.size(); ++i) {
    text += i % 2 == 0 ? "pulse " : "space ";
    text += std::to_string(*ToMicroseconds(record.Times[i].Time));
    text += '\n';
  }
  // LIRC's decoders take a frame only once the silence after it has come.
  text += "space ";
  text +=
      std::to_string(options.gap_after_ms ? *ToMicroseconds(*options.gap_after_ms) : kTrainGapUs);
  text += '\n';
  return result;
}

}  // namespace tavik
