// One input of the command-line decoder analysed as the Decode Line window does:
// timer data, a durations text, a timing file, or each train of a mode2 capture.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_time.h"
#include "decode/timing_file.h"

namespace tavik::cli {

inline constexpr double kDefaultPeriod = 0.0000231481;  // the Decode Line window's default

struct Options {
  double period = kDefaultPeriod;  // seconds per timer count
  bool drop_long_first = false;    // the answer to "Ignore first data time"
  bool force_mode2 = false;        // read every input as mode2 text
};

struct LoadedFile {
  TStoreData store;
  TIRTime record;
};

struct InputAnalysis {
  std::string input;
  std::optional<std::string> converted_line;  // when timer data or mode2 was converted
  std::string durations;                      // the durations text analysed
  TIRTime record;
  std::vector<std::string> errors;           // every error message of the analysis, in order
  std::optional<LoadedFile> file;            // for a timing file: what the load read
  TStoreData save;                           // what --save writes: the inputs and the durations
  std::optional<int> train;                  // for mode2: which train, from 1
  std::optional<std::int64_t> gap_after_us;  // for mode2: the silence that ended the train
  std::vector<IrCode> codes;                 // the frames the protocol recogniser named
};

// `content` is the input's text; for a timing file (name ending in ".ird", unless
// mode2 is forced) it is unused and the file is loaded instead. A mode2 capture
// gives one analysis per train (at least one). Messages also go to `messages`.
[[nodiscard]] std::vector<InputAnalysis> AnalyseInput(const std::string& input,
                                                      const std::string& content,
                                                      const Options& options,
                                                      std::ostream& messages);

[[nodiscard]] bool IsTimingFileName(const std::string& input);

// Timer data copied from the log keeps its "R: " line prefixes; they are taken
// out, and a prefixed line joins the one before it with a blank.
[[nodiscard]] std::string WithoutReceivePrefixes(std::string_view text);

}  // namespace tavik::cli
