// Frame padding and the frame dump.
#include "device/frame.h"

#include "base/number_format.h"

namespace tavik {

std::string CommandFrame(CommandCode code, std::initializer_list<std::uint8_t> parameters) {
  std::string frame(1, static_cast<char>(code));
  for (const std::uint8_t byte : parameters) frame += static_cast<char>(byte);
  return frame;
}

std::string PadFrame(std::string frame) {
  if (frame.size() < kFrameLength) frame.resize(kFrameLength, '\0');
  return frame;
}

std::string FrameDump(std::string_view frame) {
  std::string dump;
  dump.reserve(frame.size() * 5);
  for (const char byte : frame) {
    dump += "0x";
    dump += FormatHexByte(static_cast<std::uint8_t>(byte));
    dump += ' ';
  }
  return dump;
}

}  // namespace tavik
