// The device's 47-byte status report turned into the lines the log shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/command_table.h"

namespace tavik {

inline constexpr std::uint8_t kStatusReportLength = ReplyLength(CommandCode::kStatus);

// One timer count lasts 1/11059200 s, as the device's firmware rounds it.
inline constexpr double kStatusCountSeconds = 9.04224537037e-8;

struct StatusReport {
  // In the order they are added to the log (so the last one ends up on top).
  std::vector<std::string> lines;
  std::uint8_t freq_code = 0;   // byte 3
  std::uint8_t mode_flags = 0;  // byte 4
};

// "IR Hi:%3d, Lo:%3d, F=%9.3f kHz" for one period count; a count of 0 shows 0 kHz.
[[nodiscard]] std::string PeriodLine(std::uint8_t hi, std::uint8_t lo);

// Decoded only when the reply holds exactly kStatusReportLength bytes.
[[nodiscard]] std::optional<StatusReport> DecodeStatusReport(std::span<const std::uint8_t> reply);

}  // namespace tavik
