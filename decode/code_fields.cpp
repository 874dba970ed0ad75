// Unpacking the kernel's scancodes into their protocols' fields.
#include "decode/code_fields.h"

namespace tavik {

std::vector<CodeField> CodeFields(const IrCode& code) {
  if (code.repeat) return {};
  const std::uint64_t s = code.scancode;
  const auto bits = [s](int first, int count) {
    return (s >> first) & ((std::uint64_t{1} << count) - 1);
  };
  switch (code.protocol) {
    case IrProtocol::kNec:
    case IrProtocol::kJvc:
    case IrProtocol::kRc6Mode0:
      return {{"device", bits(8, 8)}, {"function", bits(0, 8)}};
    case IrProtocol::kNecX:
      return {{"device", bits(16, 8)}, {"subdevice", bits(8, 8)}, {"function", bits(0, 8)}};
    case IrProtocol::kNec32:  // the bytes in the order sent
      return {{"device", bits(16, 8)},
              {"subdevice", bits(24, 8)},
              {"function", bits(0, 8)},
              {"function2", bits(8, 8)}};
    case IrProtocol::kRc5:
      return {{"system", bits(8, 5)}, {"command", bits(0, 7)}};
    case IrProtocol::kRc5x20:
      return {{"system", bits(16, 5)}, {"command", bits(8, 7)}, {"data", bits(0, 6)}};
    case IrProtocol::kRc5Sz:
      return {{"system", bits(13, 1) << 6 | bits(6, 6)}, {"command", bits(0, 6)}};
    case IrProtocol::kRc6Mode6a20:
    case IrProtocol::kRc6Mode6a24:
      return {{"device", bits(8, 16)}, {"function", bits(0, 8)}};
    case IrProtocol::kRc6Mode6a32:
      return {{"oem", bits(16, 16)}, {"device", bits(8, 8)}, {"function", bits(0, 8)}};
    case IrProtocol::kRc6Mce:
      return {{"device", bits(8, 7)}, {"function", bits(0, 8)}};
    case IrProtocol::kSony12:
    case IrProtocol::kSony15:
      return {{"function", bits(0, 7)}, {"device", bits(16, 8)}};
    case IrProtocol::kSony20:
      return {{"function", bits(0, 7)}, {"device", bits(16, 5)}, {"subdevice", bits(8, 8)}};
    case IrProtocol::kSanyo:
      return {{"device", bits(8, 13)}, {"function", bits(0, 8)}};
    case IrProtocol::kSharp:
      return {{"device", bits(8, 5)}, {"function", bits(0, 8)}};
    case IrProtocol::kXboxDvd:
      return {{"function", bits(0, 12)}};
    case IrProtocol::kRcMm12:
    case IrProtocol::kRcMm24:
    case IrProtocol::kRcMm32:
      return {{"data", s}};
    case IrProtocol::kXmp:  // the subdevice goes first, the device after the OEM code
      return {{"subdevice", bits(16, 8)},
              {"device", bits(24, 8)},
              {"function", bits(8, 8)},
              {"function2", bits(0, 8)}};
    case IrProtocol::kMcir2Kbd:  // the kernel reads a key and the modifier keys held
      return {{"data", bits(16, 8)}, {"key", bits(8, 8)}, {"modifiers", bits(0, 8)}};
    case IrProtocol::kMcir2Mse:  // y and x move in 7-bit two's complement
      return {{"y", bits(14, 7)},
              {"x", bits(7, 7)},
              {"right", bits(6, 1)},
              {"left", bits(5, 1)},
              {"data", bits(0, 5)}};
    case IrProtocol::kKaseikyo:
      return {{"vendor", bits(24, 16)},
              {"device", bits(16, 8)},
              {"subdevice", bits(8, 8)},
              {"function", bits(0, 8)}};
    case IrProtocol::kKaseikyoGeneric:
      return {{"vendor", bits(24, 16)},
              {"device", bits(20, 4)},
              {"subdevice", bits(12, 8)},
              {"function", bits(4, 8)},
              {"extension", bits(0, 4)}};
    case IrProtocol::kSamsung36:
      return {{"device", bits(20, 8)},
              {"subdevice", bits(12, 8)},
              {"extension", bits(8, 4)},
              {"function", bits(0, 8)}};
    case IrProtocol::kLg28:
      return {{"device", bits(16, 8)}, {"function", bits(0, 16)}};
    case IrProtocol::kMitsubishi:
    case IrProtocol::kProton:
      return {{"device", bits(8, 8)}, {"function", bits(0, 8)}};
  }
  return {};
}

std::string FieldsText(const IrCode& code) {
  std::string text;
  for (const CodeField& field : CodeFields(code)) {
    if (!text.empty()) text += ", ";
    text += std::string(field.name) + ' ' + std::to_string(field.value);
  }
  return text;
}

std::string CodesDetails(const std::vector<IrCode>& codes) {
  std::string text;
  for (const CodeRun& run : CodeRuns(codes)) {
    if (!text.empty()) text += '\n';
    text += RunText(run);
    const std::string fields = FieldsText(run.code);
    if (!fields.empty()) text += ": " + fields;
  }
  return text;
}

}  // namespace tavik
