// The protocol recogniser: names each frame of a pulse train with the Linux
// kernel's protocol and scancode, tolerant of what real receivers do to the
// durations. It stands beside the table-free decoder and changes nothing of
// what that one reports.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_time.h"

namespace tavik {

// Every recognised frame in order. A train is cut into frames at long spaces;
// a frame that fits no protocol, or is cut short, is left out rather than
// named wrongly. Marks stand at even indices.
[[nodiscard]] std::vector<IrCode> RecogniseCodes(std::span<const std::int32_t> durations_us);

// The same for a record's durations, which are in milliseconds.
[[nodiscard]] std::vector<IrCode> RecogniseCodes(const TIRTime& record);

}  // namespace tavik
