// The parsed signals of the handheld multi-tools' ".ir" files: their protocol
// names with address and command, and the kernel's codes they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "decode/ir_code.h"

namespace tavik {

struct IrFileSignal {
  std::string protocol;  // "NEC", "NECext", "RC5", "SIRC"...
  std::uint32_t address = 0;
  std::uint32_t command = 0;
};

struct IrFileCode {
  std::optional<IrCode> code;
  std::string error;  // what was expected, when `code` is not set
};

// The code a parsed signal sends, or what was wrong with it.
[[nodiscard]] IrFileCode CodeOfSignal(const IrFileSignal& signal);

// The parsed signal of a code, when the file format has a protocol for it.
[[nodiscard]] std::optional<IrFileSignal> SignalOfCode(const IrCode& code);

}  // namespace tavik
