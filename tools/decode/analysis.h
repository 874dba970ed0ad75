// One input of the command-line decoder analysed as the Decode Line window does:
// timer data, a durations text, a timing file, or each train of a mode2 capture
// or of another IR tool's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/input_formats.h"
#include "decode/ir_code.h"
#include "decode/ir_time.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"

namespace tavik::cli {

struct Options {
  double period = kDefaultTimerPeriod;  // seconds per timer count
  bool drop_long_first = false;         // the answer to "Ignore first data time"
  const InputReader* from = nullptr;    // the reader --from forces on every input
};

struct LoadedFile {
  TStoreData store;
  TIRTime record;
};

struct InputAnalysis {
  std::string input;
  bool converted = false;  // timer data or mode2 became the durations: printed before the summary
  TIRTime record;          // its `Text` is the durations text analysed
  std::vector<std::string> errors;  // every error message of the analysis, in order
  bool read_whole = true;  // false after an error in the input's own format: nothing is exported
  std::optional<LoadedFile> file;            // for a timing file: what the load read
  TStoreData save;                           // what --save writes, less the durations
  std::optional<int> train;                  // for mode2 and named trains: which train, from 1
  std::string name;                          // the train's name in its file (a key, a signal)
  std::optional<std::int64_t> gap_after_us;  // for mode2: the silence that ended the train
  std::vector<IrCode> codes;                 // the frames the protocol recogniser named
  // The carrier where the input gives one: a lircd.conf remote's frequency, or
  // what a lirc receiver measured for its train.
  std::optional<std::uint32_t> carrier_hz;

  [[nodiscard]] const std::string& durations() const { return record.Text; }
};

// Called with each analysis of an input in turn, and how many the input has.
using EachAnalysis = std::function<void(InputAnalysis& analysis, std::size_t count)>;

// `content` is the input's text, read by the reader --from names or the one
// that recognises it. A mode2 capture or another tool's file gives one
// analysis per train (at least one), each made only when `each` is about to
// take it. Messages also go to `messages`.
void AnalyseInput(const std::string& input, std::string content, const Options& options,
                  std::ostream& messages, const EachAnalysis& each);

// A timing file that was loaded: its durations text when it holds one, else its
// timer data as "Calc" reads it.
[[nodiscard]] InputAnalysis AnalyseTimingFile(const std::string& input, LoadedFile file,
                                              const Options& options, std::ostream& messages);

// Whether `input` is read as a timing file: a file name ending in ".ird", unless
// --from names another reader, or any file when it names that one.
[[nodiscard]] bool IsTimingFileInput(const std::string& input, const Options& options);

}  // namespace tavik::cli
