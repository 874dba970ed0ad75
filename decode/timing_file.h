// The timing file (".ird"): the inputs and results of one analysis as INI text.
#pragma once

#include <string>

#include "base/ini_file.h"
#include "decode/ir_time.h"

namespace tavik {

struct TStoreData {
  std::string FileName;  // set by the load, not used by the save
  std::string TimerText;
  std::string ResultText;
  double TimerPeriod = 0;  // seconds per timer count
};

inline constexpr double kDefaultFilePeriod = 1.0E-6;

// Whatever is missing or unreadable takes its default; a file that is not a
// regular file counts as missing. Leaves the record's durations, `Text` and
// thresholds as they were. Returns why the file could not be read (empty when
// it was), for a caller whose user named the file.
[[nodiscard]] std::string LoadTimingFile(const std::string& file_name, TStoreData& store,
                                         TIRTime& record);
void ReadTimingData(const IniFile& ini, TStoreData& store, TIRTime& record);

// Updates the thirteen keys in place, keeping every other line, and replaces the
// file in one step, through a symlink to its target. Throws CommandError
// "Unable to write to <file>", with the system's reason, on failure and for
// anything that is not a regular file, leaving the old file untouched.
void SaveTimingFile(const std::string& file_name, const TStoreData& store, const TIRTime& record);
void WriteTimingData(IniFile& ini, const TStoreData& store, const TIRTime& record);

}  // namespace tavik
