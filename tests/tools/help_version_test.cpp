// Every program answers --help, -h and --version on standard output with exit
// status 0, without a display: a packager's or a user's first call. A wrong
// option is refused on standard error, quoted with its control codes escaped.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::RunResult;
using testing::TempDir;

struct Program {
  const char* name;
  const char* path;
};

constexpr Program kPrograms[] = {
    {"tavik", TAVIK_PATH},
    {"tavik-decode", TAVIK_DECODE_PATH},
    {"tavik-devsim", TAVIK_DEVSIM_PATH},
};

TEST(HelpAndVersion, GoToStandardOutputForEveryProgram) {
  TempDir dir;
  for (const Program& program : kPrograms) {
    const auto run = [&](const std::string& option) {
      return testing::RunInDir(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                        testing::ProgramCommand(program.path) + " " + option);
    };
    for (const char* option : {"--help", "-h"}) {
      const RunResult help = run(option);
      EXPECT_EQ(help.status, 0) << program.name << " " << option;
      EXPECT_EQ(help.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u)
          << program.name << " " << option << ": " << help.out;
      EXPECT_EQ(help.err, "") << program.name << " " << option;
    }
    const RunResult version = run("--version");
    EXPECT_EQ(version.status, 0) << program.name;
    EXPECT_EQ(version.out, std::string(program.name) + " " + TAVIK_VERSION + "\n") << program.name;
    EXPECT_EQ(version.err, "") << program.name;
  }
}

TEST(WrongOption, IsQuotedWithItsControlCodesEscapedByEveryProgram) {
  TempDir dir;
  for (const Program& program : kPrograms) {
    const RunResult r =
        testing::RunInDir(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                   testing::ShellQuote(program.path) + " " +
                                   testing::ShellQuote("--\033]0;PWNED\007\033[2J"));
    EXPECT_EQ(r.status, 2) << program.name;
    const std::string quoted = "'--\\x1B]0;PWNED\\x07\\x1B[2J'";
    EXPECT_NE(r.err.find(quoted), std::string::npos) << program.name << ": " << r.err;
    EXPECT_EQ(r.err.find('\033'), std::string::npos) << program.name;
  }
}

}  // namespace
}  // namespace tavik
