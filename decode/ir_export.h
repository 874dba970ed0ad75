// A decoded record written in the formats of the Linux IR tools: a lircd.conf
// remote, Pronto hex and mode2 text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decode/ir_time.h"

namespace tavik {

struct ExportOptions {
  std::string name = "tavik";          // the LIRC remote's name
  double carrier_khz = 38;             // the Pronto carrier
  std::optional<double> gap_after_ms;  // mode2: the silence after the record, when known
};

struct ExportResult {
  std::string text;                // empty when `error` is set
  std::vector<std::string> notes;  // worth telling the user, such as a raw_codes fallback
  std::string error;               // why nothing could be written
};

inline constexpr const char* kLircKeyName = "captured";
inline constexpr const char* kNoDurationsToExport = "No durations to export";

// A remote of one key, the first frame's code. Parametric (header, one, zero,
// ptrail, gap) when that remote reproduces the first frame within LIRC's
// default tolerances (30 % or 100 us per duration), else raw_codes with a note
// saying why.
[[nodiscard]] ExportResult ExportLirc(const TIRTime& record, const ExportOptions& options);

// Learned Pronto hex (format 0000): the first frame with its gap as the once
// sequence and the second frame, when the record has one, as the repeat sequence.
[[nodiscard]] ExportResult ExportPronto(const TIRTime& record, const ExportOptions& options);

// "pulse N" and "space N" lines in whole microseconds, marks at even places.
[[nodiscard]] ExportResult ExportModeTwo(const TIRTime& record, const ExportOptions& options);

// The remote name as LIRC reads it: blanks and "#" become "_", empty is "tavik".
[[nodiscard]] std::string LircName(std::string_view name);

}  // namespace tavik
