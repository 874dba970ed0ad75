// Decoding of the thermometer's scratchpad and ROM replies.
#include "device/scratchpad.h"

#include "base/bits.h"
#include "base/number_format.h"
#include "device/crc8.h"
#include "device/frame.h"

namespace tavik {
namespace {

constexpr std::size_t kScratchpadCrcOffset = 8;
constexpr std::size_t kReadErrorOffset = 9;
constexpr std::size_t kRomCrcOffset = 7;
constexpr const char* kCrcErrorText = "CRC Error!";

}  // namespace

std::string TemperatureLine(std::uint8_t low, std::uint8_t high) {
  const unsigned reading = high * 256u + low;
  // The sensor never reports more than 0FFF upwards, so any high byte above 0F
  // marks a negative two's-complement reading.
  const bool negative = high > 0x0F;
  const unsigned magnitude = negative ? 65536u - reading : reading;
  const std::uint8_t whole = static_cast<std::uint8_t>(magnitude / 16);
  const unsigned sixteenths = magnitude % 16;
  const long double degrees = whole + sixteenths * 0.0625L;
  return std::string("Temperature: ") + (negative ? "-" : "") + FormatFixed(degrees, 2) +
         " \xC2\xB0"
         "C";
}

std::vector<std::string> DecodeScratchpad(std::span<const std::uint8_t> reply) {
  std::vector<std::string> lines;
  if (reply.size() < kThermometerReplyLength) return lines;
  if (reply[kReadErrorOffset] != 0) {
    lines.emplace_back("Temperature read error!");
  } else {
    lines.emplace_back();
    if (Crc8(reply.first(kScratchpadCrcOffset)) != reply[kScratchpadCrcOffset]) {
      lines.emplace_back(kCrcErrorText);
    }
    lines.push_back(TemperatureLine(reply[0], reply[1]));
  }
  lines.push_back("Config byte: " + ByteToBits(reply[4]));
  lines.push_back("User TH: " + FormatIntWidth(reply[2], 0) +
                  " User TL: " + FormatIntWidth(reply[3], 0));
  return lines;
}

std::vector<std::string> DecodeRomReply(std::span<const std::uint8_t> reply) {
  std::vector<std::string> lines;
  if (reply.size() < kThermometerReplyLength) return lines;
  if (Crc8(reply.first(kRomCrcOffset)) != reply[kRomCrcOffset]) lines.emplace_back(kCrcErrorText);
  return lines;
}

std::string SetConfigurationFrame() {
  const std::uint8_t config = BitsToByte("01111111");
  return CommandFrame(CommandCode::kSetConfiguration, {0x00, 0x00, config});
}

}  // namespace tavik
