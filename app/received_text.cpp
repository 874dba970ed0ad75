// Rendering of received bytes.
#include "app/received_text.h"

#include "base/number_format.h"

namespace tavik {

void AppendRenderedByte(std::string& text, std::uint8_t byte, std::uint8_t mode) {
  if (mode != kDisplayText) {
    text += FormatHexByte(byte);
    text += ' ';
  } else if (byte == 13) {
    text += "<CR>";
  } else if (byte == 10) {
    text += "<LF>";
  } else if (byte >= 32 && byte <= 126) {
    text += static_cast<char>(byte);
  } else {
    text += "0x";
    text += FormatHexByte(byte);
  }
}

std::string RenderReceivedBytes(std::span<const std::uint8_t> bytes, std::uint8_t mode) {
  std::string text;
  text.reserve(bytes.size() * 4);
  for (const std::uint8_t byte : bytes) AppendRenderedByte(text, byte, mode);
  return text;
}

}  // namespace tavik
