// The command line of tavik-decode.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/decode/analysis.h"

namespace tavik::cli {

enum class ExportFormat { kNone, kLirc, kPronto, kModeTwo, kKeymap };

struct Arguments {
  Options options;
  bool json = false;
  bool help = false;
  bool version = false;
  ExportFormat to = ExportFormat::kNone;
  double carrier_khz = 38;
  std::optional<std::string> save;
  std::vector<std::string> inputs;
};

// Says what was wrong with the command line; the usage follows it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const char* const kDecodeUsage;

[[nodiscard]] Arguments ParseArguments(int argc, char** argv);

}  // namespace tavik::cli
