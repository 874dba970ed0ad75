// The command line of tavik-decode.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_export.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

// What --from list or --to list asks to be shown instead of a run.
enum class List { kNone, kReaders, kWriters };

struct Arguments {
  Options options;
  bool json = false;
  bool help = false;
  bool version = false;
  List list = List::kNone;
  std::optional<ExportFormat> to;  // the export instead of the summary
  double carrier_khz = 38;
  std::optional<std::string> save;
  std::optional<IrCode> encode;  // a train made from this code is the input
  int repeats = 0;               // frames after the first in it
  std::vector<std::string> inputs;
};

// Says what was wrong with the command line; the usage follows it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string DecodeUsage();

[[nodiscard]] Arguments ParseArguments(int argc, char** argv);

}  // namespace tavik::cli
