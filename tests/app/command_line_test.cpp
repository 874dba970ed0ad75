// tavik's command line: the parse as a table, then the program's answers as a process.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

struct ParseCase {
  std::vector<std::string> arguments;
  StartAction action;
  std::string timing_file;
  std::string problem;
};

TEST(CommandLine, Parse) {
  const ParseCase cases[] = {
      {{}, StartAction::kRun, "", ""},
      {{"codes.ird"}, StartAction::kRun, "codes.ird", ""},
      {{"/tmp/a b.ird"}, StartAction::kRun, "/tmp/a b.ird", ""},
      {{"--help"}, StartAction::kHelp, "", ""},
      {{"-h"}, StartAction::kHelp, "", ""},
      {{"codes.ird", "--bogus", "--help"}, StartAction::kHelp, "", ""},
      {{"--version"}, StartAction::kVersion, "", ""},
      {{"--bogus"}, StartAction::kUsageError, "", "unknown option '--bogus'"},
      {{"-x", "codes.ird"}, StartAction::kUsageError, "", "unknown option '-x'"},
      {{"a.ird", "b.ird"},
       StartAction::kUsageError,
       "",
       "one timing file at most, not 'a.ird' and 'b.ird'"},
      {{""}, StartAction::kUsageError, "", "the timing file's name is empty"},
      // Qt's own options and their values pass through.
      {{"-platform", "offscreen", "codes.ird"}, StartAction::kRun, "codes.ird", ""},
      {{"-reverse", "codes.ird"}, StartAction::kRun, "codes.ird", ""},
      {{"-style"}, StartAction::kUsageError, "", "-style needs a value"},
      // After "--" everything is a file name, even one that looks like an option.
      {{"--", "--help"}, StartAction::kRun, "--help", ""},
      {{"--", "-x.ird"}, StartAction::kRun, "-x.ird", ""},
      {{"-"}, StartAction::kRun, "-", ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& argument : c.arguments) shown += "[" + argument + "]";
    const StartOptions options = ParseCommandLine(c.arguments);
    EXPECT_EQ(options.action, c.action) << shown;
    EXPECT_EQ(options.timing_file, c.timing_file) << shown;
    EXPECT_EQ(options.problem, c.problem) << shown;
  }
}

// No display is set, so an answer that needed Qt to start would fail.
class TavikProgram : public ::testing::Test {
 protected:
  testing::RunResult Run(const std::string& arguments) {
    return testing::RunInDir(dir_, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                       testing::ProgramCommand(TAVIK_PATH) + " " + arguments);
  }
  testing::TempDir dir_;
};

TEST_F(TavikProgram, WrongUseNamesTheProblemAndShowsTheUsageOnStandardError) {
  const auto wrong = Run("--bogus");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, std::string("tavik: unknown option '--bogus'\n") + kTavikUsage);
  const auto two_files = Run("a.ird b.ird");
  EXPECT_EQ(two_files.status, 2);
  EXPECT_EQ(two_files.err.rfind("tavik: one timing file at most", 0), 0u) << two_files.err;
}

}  // namespace
}  // namespace tavik
