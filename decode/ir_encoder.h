// From a code's name back to its pulse train: the durations `ir-ctl -S` writes
// for the kernel's protocols, and for the others what their definitions say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/ir_code.h"

namespace tavik {

// The silence between two frames of a train: ir-ctl's gap between scancodes.
inline constexpr std::int32_t kEncodedGapUs = 125000;

struct ParsedCode {
  std::optional<IrCode> code;
  std::string error;  // set when `code` is not
};

// A decimal or 0x hex number, as scancodes and fields are written.
[[nodiscard]] std::optional<std::uint64_t> ParseScancode(std::string_view text);

// "nec:0x4408" (a decimal or 0x hex scancode) into a code of a protocol the
// encoder knows; a scancode with bits the protocol does not carry is refused.
[[nodiscard]] ParsedCode ParseCode(std::string_view text);

// One frame in µs, mark first, ending with its last mark.
[[nodiscard]] std::vector<std::int32_t> EncodeFrame(const IrCode& code);

// The frame and `repeats` more, each after a gap of kEncodedGapUs; the train
// ends with its last mark.
[[nodiscard]] std::vector<std::int32_t> EncodeTrain(const IrCode& code, int repeats);

// The scancode bits a protocol carries: a wider scancode is no code of it.
[[nodiscard]] std::uint64_t ScancodeMask(IrProtocol protocol);

}  // namespace tavik
