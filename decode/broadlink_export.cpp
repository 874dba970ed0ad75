// A Broadlink learned code in base64: type 0x26, no repeat, ticks of 269/8192 ms.
#include <cmath>

#include "base/message_pattern.h"
#include "decode/broadlink_packet.h"
#include "decode/raw_export.h"

namespace tavik {
namespace {

// The silence Broadlink's own codes end with: 0x0D05 ticks, about 109 ms.
constexpr std::int64_t kLeadOutTicks = 0x0D05;
constexpr std::int64_t kLargestTicks = 0xFFFF;

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (left > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (left > 2) group |= bytes[i + 2];
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

}  // namespace

ExportResult ExportBroadlink(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  const auto lead_out_us = static_cast<std::int64_t>(kLeadOutTicks * kBroadlinkTickUs + 0.5);
  const std::vector<std::int64_t> us = RawTimingsUs(record, options, lead_out_us, result);
  if (!result.error.empty()) return result;
  std::vector<std::uint8_t> data;
  data.reserve(us.size() + 8);
  for (const std::int64_t value : us) {
    const auto ticks = std::llround(static_cast<double>(value) / kBroadlinkTickUs);
    if (ticks > kLargestTicks) {
      result.error = FillPattern("A duration of %s us is longer than a Broadlink code can hold",
                                 {std::to_string(value)});
      return result;
    }
    if (ticks > 0 && ticks < 256) {
      data.push_back(static_cast<std::uint8_t>(ticks));
    } else {  // a zero, then the count in two bytes
      data.push_back(0);
      data.push_back(static_cast<std::uint8_t>(ticks >> 8));
      data.push_back(static_cast<std::uint8_t>(ticks & 0xFF));
    }
  }
  if (data.size() > 0xFFFF) {
    result.error = "The capture is longer than a Broadlink code can hold";
    return result;
  }
  std::vector<std::uint8_t> packet = {0x26, 0x00, static_cast<std::uint8_t>(data.size() & 0xFF),
                                      static_cast<std::uint8_t>(data.size() >> 8)};
  packet.insert(packet.end(), data.begin(), data.end());
  result.text = Base64(packet) + '\n';
  return result;
}

}  // namespace tavik
