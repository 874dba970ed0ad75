// The ".ir" signal block: parsed when the code has a protocol there, else raw.
#include <cmath>

#include "base/number_format.h"
#include "decode/ir_file_protocols.h"
#include "decode/keymap_export.h"
#include "decode/protocol_recogniser.h"
#include "decode/raw_export.h"

namespace tavik {
namespace {

constexpr std::int64_t kRawGapUs = 100000;

// "12 00 00 00": the value's four bytes, least significant first.
std::string LittleEndianBytes(std::uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int byte = 0; byte < 4; ++byte) {
    if (byte > 0) text += ' ';
    const std::uint32_t b = (value >> (8 * byte)) & 0xFF;
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
  }
  return text;
}

}  // namespace

ExportResult ExportIrFile(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  std::string& text = result.text;
  if (options.lead_in) text += "Filetype: IR signals file\nVersion: 1\n";
  text += "#\nname: " + (options.key.empty() ? std::string(kLircKeyName) : options.key) + '\n';
  const std::optional<IrCode> code = FirstCode(RecogniseCodes(record));
  if (const auto signal = code ? SignalOfCode(*code) : std::nullopt) {
    text += "type: parsed\nprotocol: " + signal->protocol + '\n';
    text += "address: " + LittleEndianBytes(signal->address) + '\n';
    text += "command: " + LittleEndianBytes(signal->command) + '\n';
    return result;
  }
  const std::vector<std::int64_t> us = RawTimingsUs(record, options, kRawGapUs, result);
  if (!result.error.empty()) {
    text.clear();
    return result;
  }
  text += "type: raw\nfrequency: " + std::to_string(std::llround(options.carrier_khz * 1000)) +
          "\nduty_cycle: 0.330000\ndata:";
  for (const std::int64_t value : us) text += ' ' + std::to_string(value);
  text += '\n';
  return result;
}

}  // namespace tavik
