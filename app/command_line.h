// tavik's command line: --help, --version, one timing file to open at start, and
// the options Qt reads for itself, passed through.
#pragma once

#include <string>
#include <vector>

namespace tavik {

enum class StartAction { kRun, kHelp, kVersion, kUsageError };

struct StartOptions {
  StartAction action = StartAction::kRun;
  std::string timing_file;  // empty when none was named
  std::string problem;      // what was wrong, for kUsageError
};

// `arguments` without the program name. --help or --version anywhere wins over
// anything else, as the other tools do.
[[nodiscard]] StartOptions ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kTavikUsage;

}  // namespace tavik
