// Decoding of the status report: twenty measured carrier periods, port and flag bits.
#include "device/status_report.h"

#include "base/bits.h"
#include "base/number_format.h"

namespace tavik {
namespace {

constexpr std::size_t kFirstPairOffset = 5;
constexpr std::size_t kPairCount = 20;

}  // namespace

std::string PeriodLine(std::uint8_t hi, std::uint8_t lo) {
  const unsigned count = hi * 256u + lo;
  // The period is kept as a double and the frequency formed from it in extended
  // precision, so "%9.3f" rounds its last digit the same way for equal counts.
  const double seconds = static_cast<double>(static_cast<long double>(count) * kStatusCountSeconds);
  const long double kilohertz = seconds > 0 ? 1.0L / seconds / 1000.0L : 0.0L;
  return "IR Hi:" + FormatIntWidth(hi, 3) + ", Lo:" + FormatIntWidth(lo, 3) +
         ", F=" + FormatFixedWidth(kilohertz, 9, 3) + " kHz";
}

std::optional<StatusReport> DecodeStatusReport(std::span<const std::uint8_t> reply) {
  if (reply.size() != kStatusReportLength) return std::nullopt;
  StatusReport report;
  report.freq_code = reply[3];
  report.mode_flags = reply[4];
  report.lines.reserve(kPairCount + 3);
  report.lines.emplace_back();
  for (std::size_t i = 0; i < kPairCount; ++i) {
    const std::size_t at = kFirstPairOffset + 2 * i;
    report.lines.push_back(PeriodLine(reply[at], reply[at + 1]));
  }
  report.lines.push_back("PortB: " + ByteToBits(reply[1]) + " PortD: " + ByteToBits(reply[2]));
  report.lines.push_back("Flag0: " + ByteToBits(reply[3]) + " Flag1: " + ByteToBits(reply[4]));
  return report;
}

}  // namespace tavik
