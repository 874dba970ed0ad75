// Broadlink learned codes, hex or base64, read into trains.
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "decode/broadlink_packet.h"
#include "decode/format_readers.h"

namespace tavik {
namespace {

constexpr std::uint8_t kIrType = 0x26;
constexpr std::size_t kHeaderBytes = 4;
constexpr int kMostRepeats = 100;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = UpperAscii(c);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int digit = Base64Digit(c);
    if (digit < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

// The packet of a line: hex when it reads as hex (a code of digits only is
// both, and hex is what the tools print), else base64.
std::optional<std::vector<std::uint8_t>> PacketOf(std::string_view line) {
  if (auto hex = FromHex(line)) return hex;
  return FromBase64(line);
}

}  // namespace

bool IsBroadlinkText(std::string_view text) {
  const std::string_view line = FirstDataLine(text, "#");
  if (line.find(' ') != std::string_view::npos) return false;
  const auto packet = PacketOf(line.substr(0, 64));
  return packet && packet->size() >= kHeaderBytes && (*packet)[0] == kIrType;
}

TrainsReading ReadBroadlink(std::string_view text) {
  TrainsReading reading;
  PlainLines lines(text);
  std::string_view line;
  while (lines.NextData(line)) {
    const std::size_t number = lines.number();
    const auto packet = PacketOf(line);
    if (!packet) return ExpectedAt(number, "a Broadlink code in hex or base64", line);
    const std::vector<std::uint8_t>& bytes = *packet;
    if (bytes.size() < kHeaderBytes) return ExpectedAt(number, "a type, repeat and length", line);
    if (bytes[0] != kIrType) {
      return ExpectedAt(number, "an infrared code (type 0x26)",
                        "type 0x" + std::string(1, "0123456789abcdef"[bytes[0] >> 4]) +
                            "0123456789abcdef"[bytes[0] & 15]);
    }
    const int repeats = bytes[1];
    if (repeats > kMostRepeats) {
      return ExpectedAt(number, "at most 100 repeats", std::to_string(repeats) + " repeats");
    }
    const std::size_t length = bytes[2] | (std::size_t{bytes[3]} << 8);
    if (length > bytes.size() - kHeaderBytes) {
      return ExpectedAt(number, std::to_string(length) + " bytes of durations as the length says",
                        std::to_string(bytes.size() - kHeaderBytes) + " bytes");
    }
    std::vector<std::int64_t> signed_us;
    bool mark = true;
    for (std::size_t i = kHeaderBytes; i < kHeaderBytes + length; ++i) {
      std::uint32_t ticks = bytes[i];
      if (ticks == 0) {
        // A zero leads a long count in the next two bytes; zeros at the end pad.
        if (i + 2 >= kHeaderBytes + length) break;
        ticks = (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        i += 2;
        if (ticks == 0) break;
      }
      const auto us = static_cast<std::int64_t>(ticks * kBroadlinkTickUs + 0.5);
      signed_us.push_back(mark ? us : -us);
      mark = !mark;
    }
    const std::size_t once = signed_us.size();
    signed_us.reserve(once * static_cast<std::size_t>(repeats + 1));
    for (int r = 0; r < repeats; ++r) {
      signed_us.insert(signed_us.end(), signed_us.begin(),
                       signed_us.begin() + static_cast<std::ptrdiff_t>(once));
    }
    NamedTrain named;
    named.train = TrainOf(signed_us);
    reading.trains.push_back(std::move(named));
  }
  return reading;
}

}  // namespace tavik
