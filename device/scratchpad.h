// The thermometer's replies: the scratchpad behind "Get temperature" and the ROM code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/command_table.h"

namespace tavik {

// Both read commands wait for this many bytes; anything shorter is ignored.
inline constexpr std::uint8_t kThermometerReplyLength = ReplyLength(CommandCode::kTemperature);
static_assert(ReplyLength(CommandCode::kRomData) == kThermometerReplyLength);

// "Temperature: %s%0.2f °C" for a raw 16-bit reading in sixteenths of a degree.
[[nodiscard]] std::string TemperatureLine(std::uint8_t low, std::uint8_t high);

// The lines of "Get temperature", in the order they are added to the log;
// none for a reply shorter than kThermometerReplyLength.
[[nodiscard]] std::vector<std::string> DecodeScratchpad(std::span<const std::uint8_t> reply);

// The lines of "Get ROM data": "CRC Error!" when bytes 0 to 6 do not match their
// CRC in byte 7, else none; none either for a reply shorter than kThermometerReplyLength.
[[nodiscard]] std::vector<std::string> DecodeRomReply(std::span<const std::uint8_t> reply);

// TH 00, TL 00 and the configuration byte 7F.
[[nodiscard]] std::string SetConfigurationFrame();

}  // namespace tavik
