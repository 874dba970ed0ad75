// The statistics summary of a timing record, as the Decode Line window shows it.
#pragma once

#include <string>

#include "decode/ir_time.h"

namespace tavik {

// Lines broken by single carriage returns; the labels are padded so the colons
// line up in a fixed-pitch font.
[[nodiscard]] std::string SummaryText(const TIRTime& record);

}  // namespace tavik
