// A GlobalCache sendir line: the durations in periods of the carrier.
#include <cmath>

#include "base/message_pattern.h"
#include "base/number_format.h"
#include "decode/raw_export.h"

namespace tavik {
namespace {

constexpr std::int64_t kMostPeriods = 65635;
constexpr std::int64_t kDefaultGapUs = 100000;

}  // namespace

ExportResult ExportSendir(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  const auto hz = std::llround(options.carrier_khz * 1000);
  if (hz < 15000 || hz > 500000) {
    result.error = FillPattern("A carrier of %s kHz cannot be sent with sendir (15 to 500 kHz)",
                               {FormatRoundTrip(options.carrier_khz)});
    return result;
  }
  const std::vector<std::int64_t> us = RawTimingsUs(record, options, kDefaultGapUs, result);
  if (!result.error.empty()) return result;
  std::string& text = result.text;
  text = "sendir,1:1,1," + std::to_string(hz) + ",1,1";
  for (const std::int64_t value : us) {
    const auto periods =
        std::max<std::int64_t>(1, std::llround(static_cast<double>(value) * hz / 1e6));
    if (periods > kMostPeriods) {
      result.text.clear();
      result.error = FillPattern("A duration of %s us is longer than sendir can count at %s kHz",
                                 {std::to_string(value), FormatRoundTrip(options.carrier_khz)});
      return result;
    }
    text += ',' + std::to_string(periods);
  }
  text += '\n';
  return result;
}

}  // namespace tavik
