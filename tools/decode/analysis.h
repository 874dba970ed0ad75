// One input of the command-line decoder analysed as the Decode Line window would.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_time.h"
#include "decode/timing_file.h"

namespace tavik::cli {

struct Options {
  double period = 0.0000231481;  // seconds per timer count, as the window's default
  bool drop_long_first = false;  // the answer to "Ignore first data time"
};

struct LoadedFile {
  TStoreData store;
  TIRTime record;
};

struct InputAnalysis {
  std::string input;
  std::optional<std::string> converted_line;  // when timer data was converted
  std::string durations;                      // the durations text analysed
  TIRTime record;
  std::vector<std::string> errors;  // every message the window would have shown
  std::optional<LoadedFile> file;   // for a timing file: what the load read
  TStoreData save;                  // what the window's save would write
};

// `content` is the input's text; for a timing file (name ending in ".ird") it is
// unused and the file is loaded instead. Messages also go to `messages`.
[[nodiscard]] InputAnalysis AnalyseInput(const std::string& input, const std::string& content,
                                         const Options& options, std::ostream& messages);

[[nodiscard]] bool IsTimingFileName(const std::string& input);

}  // namespace tavik::cli
