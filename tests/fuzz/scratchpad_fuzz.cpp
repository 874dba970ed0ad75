// Fuzz target: the thermometer's replies. Shorter than 12 bytes they give no
// line; otherwise the lines keep their order and the temperature its form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "device/scratchpad.h"

namespace {

// "Temperature: ", an optional "-", digits, "." and two digits, " °C".
bool IsTemperatureLine(const std::string& line) {
  const std::string head = "Temperature: ";
  const std::string tail =
      " \xC2\xB0"
      "C";
  // The shortest number is "0.00", which is four characters, so anything shorter cannot be a
  // temperature line.
  if (line.rfind(head, 0) != 0 || line.size() < head.size() + tail.size() + 4) return false;
  if (line.compare(line.size() - tail.size(), tail.size(), tail) != 0) return false;
  std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
  // The minus sign is dropped before the digit check, and the length test above guarantees
  // number[0] exists.
  if (number[0] == '-') number.erase(0, 1);
  const std::size_t point = number.find('.');
  // The point must follow one to three digits (up to "255.94") and be followed by exactly two.
  if (point == std::string::npos || point == 0 || point > 3 || number.size() != point + 3)
    return false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i != point && (number[i] < '0' || number[i] > '9')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> reply(data, size);
  const auto lines = tavik::DecodeScratchpad(reply);
  const auto rom = tavik::DecodeRomReply(reply);
  // Below twelve bytes, neither decoder may give a line.
  if (size < tavik::kThermometerReplyLength) {
    if (!lines.empty() || !rom.empty()) std::abort();
    return 0;
  }
  if (rom.size() > 1) std::abort();
  // There are three lines when the read-error flag replaces the temperature, four normally, and
  // five with "CRC Error!".
  if (lines.size() < 3 || lines.size() > 5) std::abort();
  if (lines[lines.size() - 2].rfind("Config byte: ", 0) != 0) std::abort();
  if (lines.back().rfind("User TH: ", 0) != 0) std::abort();
  // Only a zero read-error flag in byte 9 leaves a temperature line, and it is third from the end.
  if (data[9] == 0 && !IsTemperatureLine(lines[lines.size() - 3])) std::abort();
  return 0;
}
