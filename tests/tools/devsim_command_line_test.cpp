// tavik-devsim's command line: a wrong option or value is named before the usage.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::RunResult;
using testing::TempDir;

constexpr const char* kUsageStart = "usage: tavik-devsim ";

RunResult RunSimulator(const TempDir& dir, const std::string& arguments) {
  return testing::RunInDir(dir, testing::ProgramCommand(TAVIK_DEVSIM_PATH) + " " + arguments);
}

TEST(DevsimCommandLine, AWrongOptionOrValueIsNamedThenTheUsage) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  const Case cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--late", "--late needs a value"},
      {"--late soon", "--late takes a whole number of 0 or more, not 'soon'"},
      {"--short -3", "--short takes a whole number of 0 or more, not '-3'"},
      {"--temperature 200", "--temperature takes a number from -55 to 125, not '200'"},
      // Beyond any double: no number, never 0 degrees.
      {"--temperature 1e5000", "--temperature takes a number from -55 to 125, not '1e5000'"},
      {"--ir-every nan", "--ir-every takes a number from 0 to 86400, not 'nan'"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const RunResult r = RunSimulator(dir, c.arguments);
    ExpectUsageError(r, c.arguments, c.named, kUsageStart);
  }
}

}  // namespace
}  // namespace tavik
