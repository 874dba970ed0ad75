// What the writers of microsecond-list formats share: the record's durations
// in whole microseconds, mark first, ended by a space.
#pragma once

#include <cstdint>
#include <vector>

#include "decode/ir_export.h"

namespace tavik {

// Every duration of the record, then, when it ends with a mark, the silence
// after it (the known gap, else `default_gap_us`). Empty with `error` set (no
// durations, one that cannot be written, a gap that cannot) on failure.
[[nodiscard]] std::vector<std::int64_t> RawTimingsUs(const TIRTime& record,
                                                     const ExportOptions& options,
                                                     std::int64_t default_gap_us,
                                                     ExportResult& result);

// The writers of the other tools' formats (see ExportFormat).
[[nodiscard]] ExportResult ExportIrFile(const TIRTime& record, const ExportOptions& options);
[[nodiscard]] ExportResult ExportBroadlink(const TIRTime& record, const ExportOptions& options);
[[nodiscard]] ExportResult ExportEsphome(const TIRTime& record, const ExportOptions& options);
[[nodiscard]] ExportResult ExportArduino(const TIRTime& record, const ExportOptions& options);
[[nodiscard]] ExportResult ExportSendir(const TIRTime& record, const ExportOptions& options);

}  // namespace tavik
