// Fuzz target: the status report reader. Only a reply of exactly 47 bytes is
// decoded, always into the same lines of the same widths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/status_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> reply(data, size);
  const auto report = tavik::DecodeStatusReport(reply);
  if (report.has_value() != (size == tavik::kStatusReportLength)) std::abort();
  if (!report) return 0;
  // An empty line, twenty period lines, the port line and the flag line.
  if (report->lines.size() != 23) std::abort();
  if (report->freq_code != data[3] || report->mode_flags != data[4]) std::abort();
  const std::size_t width = tavik::PeriodLine(0, 0).size();
  for (std::size_t i = 1; i <= 20; ++i) {
    if (report->lines[i].size() != width) std::abort();
  }
  return 0;
}
