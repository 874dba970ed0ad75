// Runs a program through the shell for the command-line tests: its standard
// output, standard error and exit status.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace tavik::testing {

struct RunResult {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Wraps `text` in single quotes for the shell.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The shell words that start a program built here. A cross build's programs
// run through the emulator the build names (TAVIK_PROGRAM_RUNNER).
inline std::string ProgramCommand(const std::string& path) {
#ifdef TAVIK_PROGRAM_RUNNER
  return std::string(TAVIK_PROGRAM_RUNNER) + " " + ShellQuote(path);
#else
  return ShellQuote(path);
#endif
}

// Runs `command` (already shell-quoted) in `dir` with `input` on standard input.
inline RunResult RunInDir(const TempDir& dir, const std::string& command,
                          const std::string& input = "") {
  const std::string in = dir.Write(".stdin", input);
  const std::string err = dir.File(".stderr");
  const std::string line = "cd " + ShellQuote(dir.path().string()) + " && " + command + " <" +
                           ShellQuote(in) + " 2>" + ShellQuote(err);
  RunResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = TempDir::Read(err);
  return result;
}

// True when `program` is an executable in one of the PATH folders.
inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A usage error: exit status 2, nothing on standard output, and on standard
// error the text naming what was wrong before the usage, which starts with
// `usage_start`.
inline void ExpectUsageError(const RunResult& r, const std::string& arguments,
                             const std::string& named, const std::string& usage_start) {
  EXPECT_EQ(r.status, 2) << arguments;
  EXPECT_EQ(r.out, "") << arguments;
  const std::size_t where = r.err.find(named);
  EXPECT_NE(where, std::string::npos) << arguments << ": " << r.err;
  EXPECT_GT(r.err.find(usage_start), where) << arguments << ": " << r.err;
}

}  // namespace tavik::testing
