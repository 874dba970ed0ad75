// The long-running scripts refuse a missing or wrong option value at once,
// naming it before the usage, instead of failing later in the middle of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::ShellQuote;
using testing::TempDir;

TEST(ScriptOptions, AMissingOrWrongValueIsNamedThenTheUsage) {
  struct Case {
    const char* script;
    const char* arguments;
    const char* named;
  };
  const Case cases[] = {
      {"soak.sh", "--minutes", "--minutes needs a value"},
      {"soak.sh", "--seed 1 --minutes", "--minutes needs a value"},
      {"soak.sh", "--minutes 0", "--minutes takes a number of minutes above 0, not '0'"},
      {"soak.sh", "--minutes ten", "--minutes takes a number of minutes above 0, not 'ten'"},
      {"soak.sh", "--build", "--build needs a value"},
      {"soak.sh", "--build ''", "--build takes a folder, not ''"},
      {"soak.sh", "--seed", "--seed needs a value"},
      {"soak.sh", "--seed -5", "--seed takes a whole number, not '-5'"},
      {"soak.sh", "--hours 3", "unknown option '--hours'"},
      {"fuzz.sh", "--minutes", "--minutes needs a value"},
      {"fuzz.sh", "--minutes 1.5", "--minutes takes a whole number above 0, not '1.5'"},
      {"fuzz.sh", "--jobs", "--jobs needs a value"},
      {"fuzz.sh", "--jobs 0", "--jobs takes a whole number above 0, not '0'"},
      {"fuzz.sh", "durations --build", "--build needs a value"},
      {"fuzz.sh", "--hours 3", "unknown option '--hours'"},
  };
  // Should a script take a wrong value after all, it must not start a build
  // of half an hour: a cmake that only fails stands first on its path.
  TempDir dir;
  std::filesystem::create_directory(dir.File("bin"));
  dir.Write("bin/cmake", "#!/bin/sh\nexit 97\n");
  std::filesystem::permissions(dir.File("bin/cmake"), std::filesystem::perms::owner_all);
  const std::string path = "PATH=" + ShellQuote(dir.File("bin")) + ":\"$PATH\" ";
  for (const Case& c : cases) {
    const std::string script = std::string(TAVIK_SOURCE_DIR) + "/scripts/" + c.script;
    const std::string arguments = std::string(c.script) + " " + c.arguments;
    testing::ExpectUsageError(testing::RunInDir(dir, path + ShellQuote(script) + " " + c.arguments),
                              arguments, std::string("scripts/") + c.script + ": " + c.named,
                              std::string("usage: scripts/") + c.script + " ");
  }
}

}  // namespace
}  // namespace tavik
