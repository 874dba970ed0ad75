// A code's fields as its protocol defines them (NEC's device and function,
// RC-5's system and command...), beside the kernel's scancode that packs them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"

namespace tavik {

struct CodeField {
  std::string_view name;
  std::uint64_t value;
};

// The fields in the order the protocol sends them; none for a repeat frame.
[[nodiscard]] std::vector<CodeField> CodeFields(const IrCode& code);

// The protocol's field names in order: "device, function".
[[nodiscard]] std::string FieldNamesText(IrProtocol protocol);

// The code of `protocol` whose fields `text` gives, written as FieldsText
// writes them ("device 68, function 8", in any order, each value decimal or
// 0x hex), or the reason it is none: a field missing, unknown, given twice,
// or wider than the protocol's.
[[nodiscard]] ParsedCode CodeOfFields(IrProtocol protocol, std::string_view text);

// "device 68, function 8"; empty for a repeat frame.
[[nodiscard]] std::string FieldsText(const IrCode& code);

// One line for each run of equal frames, its fields beside its name:
// "nec:0x4408 x3: device 68, function 8".
[[nodiscard]] std::string CodesDetails(const std::vector<IrCode>& codes);

}  // namespace tavik
