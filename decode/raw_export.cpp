// The record as whole microseconds for the microsecond-list writers.
#include "decode/raw_export.h"

#include "decode/ir_frames.h"

namespace tavik {

std::vector<std::int64_t> RawTimingsUs(const TIRTime& record, const ExportOptions& options,
                                       std::int64_t default_gap_us, ExportResult& result) {
  result.error = record.Times.empty() ? kNoDurationsToExport : CheckDurations(record);
  if (!result.error.empty()) return {};
  std::vector<std::int64_t> us;
  us.reserve(record.Times.size() + 1);
  for (const TIRTimeItem& item : record.Times) us.push_back(*ToMicroseconds(item.Time));
  if (us.size() % 2 == 1) {
    std::int64_t gap = default_gap_us;
    if (options.gap_after_ms) {
      const auto known = ToMicroseconds(*options.gap_after_ms);
      if (!known) {
        result.error = "The gap after the capture cannot be exported";
        return {};
      }
      gap = *known;
    }
    us.push_back(gap);
  }
  return us;
}

}  // namespace tavik
