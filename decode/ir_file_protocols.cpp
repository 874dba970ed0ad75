// Between the ".ir" files' parsed signals and the kernel's codes.
#include "decode/ir_file_protocols.h"

namespace tavik {
namespace {

struct Form {
  std::string_view name;
  IrProtocol protocol;
  std::uint32_t most_address;
  std::uint32_t most_command;
};

// Those whose scancode is the address above the command byte. NECext and
// SIRC20 split differently and are handled on their own.
constexpr Form kForms[] = {
    {"NEC", IrProtocol::kNec, 0xFF, 0xFF},       {"NEC42", IrProtocol::kSanyo, 0x1FFF, 0xFF},
    {"RC5", IrProtocol::kRc5, 0x1F, 0x3F},       {"RC5X", IrProtocol::kRc5, 0x1F, 0x7F},
    {"RC6", IrProtocol::kRc6Mode0, 0xFF, 0xFF},  {"SIRC", IrProtocol::kSony12, 0x1F, 0x7F},
    {"SIRC15", IrProtocol::kSony15, 0xFF, 0x7F}, {"RCA", IrProtocol::kXboxDvd, 0xF, 0xFF},
};

// The scancode's shift for the address: Sony keeps its device two bytes up.
int AddressShift(IrProtocol protocol) {
  return protocol == IrProtocol::kSony12 || protocol == IrProtocol::kSony15 ? 16 : 8;
}

constexpr std::uint32_t kByte = 0xFF;

}  // namespace

IrFileCode CodeOfSignal(const IrFileSignal& signal) {
  IrFileCode result;
  const std::uint32_t address = signal.address;
  const std::uint32_t command = signal.command;
  const auto too_wide = [&](std::uint32_t most_address, std::uint32_t most_command) {
    if (address > most_address) {
      result.error = "an address of at most 0x" + ScancodeText(most_address).substr(2) + " for " +
                     signal.protocol;
      return true;
    }
    if (command > most_command) {
      result.error = "a command of at most 0x" + ScancodeText(most_command).substr(2) + " for " +
                     signal.protocol;
      return true;
    }
    return false;
  };
  if (signal.protocol == "NECext") {
    if (too_wide(0xFFFF, 0xFFFF)) return result;
    const std::uint32_t device = address & kByte;
    const std::uint32_t subdevice = address >> 8;
    const std::uint32_t function = command & kByte;
    const std::uint32_t function2 = command >> 8;
    IrCode code;
    if (function2 != (~function & kByte)) {
      code.protocol = IrProtocol::kNec32;
      code.scancode = (subdevice << 24) | (device << 16) | (function2 << 8) | function;
    } else if (subdevice == (~device & kByte)) {
      code.protocol = IrProtocol::kNec;
      code.scancode = (device << 8) | function;
    } else {
      code.protocol = IrProtocol::kNecX;
      code.scancode = (device << 16) | (subdevice << 8) | function;
    }
    result.code = code;
    return result;
  }
  if (signal.protocol == "SIRC20") {
    if (too_wide(0x1FFF, 0x7F)) return result;
    IrCode code;
    code.protocol = IrProtocol::kSony20;
    code.scancode = (std::uint64_t{address & 0x1F} << 16) | ((address >> 5) << 8) | command;
    result.code = code;
    return result;
  }
  for (const Form& form : kForms) {
    if (signal.protocol != form.name) continue;
    if (too_wide(form.most_address, form.most_command)) return result;
    IrCode code;
    code.protocol = form.protocol;
    code.scancode = (std::uint64_t{address} << AddressShift(form.protocol)) | command;
    result.code = code;
    return result;
  }
  result.error = "a protocol of NEC, NECext, NEC42, RC5, RC5X, RC6, SIRC, SIRC15, SIRC20 or RCA";
  return result;
}

std::optional<IrFileSignal> SignalOfCode(const IrCode& code) {
  if (code.repeat) return std::nullopt;
  const auto sc = static_cast<std::uint32_t>(code.scancode);
  switch (code.protocol) {
    case IrProtocol::kNecX:
      return IrFileSignal{"NECext", ((sc >> 16) & kByte) | (((sc >> 8) & kByte) << 8),
                          (sc & kByte) | ((~sc & kByte) << 8)};
    case IrProtocol::kNec32:
      return IrFileSignal{"NECext", ((sc >> 16) & kByte) | ((sc >> 24) << 8),
                          (sc & kByte) | (((sc >> 8) & kByte) << 8)};
    case IrProtocol::kSony20:
      return IrFileSignal{"SIRC20", ((sc >> 16) & 0x1F) | (((sc >> 8) & kByte) << 5), sc & 0x7F};
    case IrProtocol::kRc5:
      return IrFileSignal{(sc & 0x7F) > 0x3F ? "RC5X" : "RC5", sc >> 8, sc & 0x7F};
    default:
      break;
  }
  for (const Form& form : kForms) {
    if (form.protocol != code.protocol || form.name == "RC5X") continue;
    const int shift = AddressShift(form.protocol);
    const std::uint32_t mask = shift == 16 ? 0x7F : kByte;
    return IrFileSignal{std::string(form.name), sc >> shift, sc & mask};
  }
  return std::nullopt;
}

}  // namespace tavik
