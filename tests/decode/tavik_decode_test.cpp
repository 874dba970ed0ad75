// The command-line decoder run as a program: outputs, exit codes and --save.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "decode/timing_file.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::TempDir;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs tavik-decode with `arguments` (already shell-quoted) and `input` on standard input.
RunResult RunDecoder(const TempDir& dir, const std::string& arguments,
                     const std::string& input = "") {
  const std::string in = dir.Write("stdin.txt", input);
  const std::string err = dir.File("stderr.txt");
  const std::string command =
      std::string("'") + TAVIK_DECODE_PATH + "' " + arguments + " <'" + in + "' 2>'" + err + "'";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = TempDir::Read(err);
  return result;
}

TEST(TavikDecode, PlainOutputOfTimerData) {
  TempDir dir;
  const RunResult r = RunDecoder(dir, "", "01 85 00 C2 00 18 00 49\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\\9.00/4.49\\0.56/1.69\nStart 0 : 9.00\nStart 1 : 4.49\n\nStop 0  : 0.00\n"
            "Stop 1  : 0.00\n\nBit S   : 0.56\nBit 0   : 0.00\nBit 1   : 1.69\n\n"
            "Protocol: Proto1\nLogic   : 1 \nLogicHex: 0x80 \n");
  EXPECT_EQ(r.err, "");
}

TEST(TavikDecode, JsonOfADurationsFileWithErrors) {
  TempDir dir;
  const std::string file = dir.Write("train.txt", "\\5.00/0.00\\1.00\n");
  const RunResult r = RunDecoder(dir, "--json '" + file + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "{\"input\":\"" + file +
                       "\",\"durations\":\"\\\\5.00/0.00\\\\1.00\",\"count\":3,\"protocol\":0,"
                       "\"protocolName\":\"Unknown\",\"threshold\":10,\"bitThreshold\":0,"
                       "\"start0\":0,\"start1\":0,\"stop0\":0,\"stop1\":0,\"bitS\":0,\"bit0\":0,"
                       "\"bit1\":0,\"logic\":\"\",\"logicHex\":\"\",\"kinds\":\"000\","
                       "\"errors\":[\"Floating point division by zero\"]}\n");
  EXPECT_NE(r.err.find("Floating point division by zero"), std::string::npos);
}

TEST(TavikDecode, LongFirstDurationIsKeptUnlessAskedToDrop) {
  TempDir dir;
  EXPECT_EQ(RunDecoder(dir, "", "11 00 01 85").out.substr(0, 13), "\\100.74/9.00\n");
  EXPECT_EQ(RunDecoder(dir, "--drop-long-first", "11 00 01 85").out.substr(0, 6), "\\9.00\n");
  EXPECT_EQ(RunDecoder(dir, "--period 0.00002 -", "01 00").out.substr(0, 6), "\\5.12\n");
}

TEST(TavikDecode, SavesAndReadsTimingFiles) {
  TempDir dir;
  const std::string saved = dir.File("out.ird");
  ASSERT_EQ(RunDecoder(dir, "--save '" + saved + "'", "01 85 00 C2 00 18 00 49").status, 0);
  TStoreData store;
  TIRTime record;
  LoadTimingFile(saved, store, record);
  EXPECT_EQ(store.TimerText, "01 85 00 C2 00 18 00 49");
  EXPECT_EQ(store.ResultText, "\\9.00/4.49\\0.56/1.69");
  EXPECT_EQ(record.LogicHex, "0x80");
  EXPECT_EQ(record.Protocol, 1);

  const RunResult r = RunDecoder(dir, "--json '" + saved + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"logicHex\":\"0x80 \",\"kinds\":\"1133\",\"errors\":[],\"file\":{"
                       "\"timerText\":\"01 85 00 C2 00 18 00 49\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"logicHex\":\"0x80\",\"protocol\":1}}"), std::string::npos) << r.out;
}

// --save follows a link to its target and refuses, with the reason, whatever
// is not a regular file; a FIFO must not block it.
TEST(TavikDecode, SaveFollowsLinksAndRefusesOtherFiles) {
  TempDir dir;
  const std::string target = dir.Write("real.ird", "[extra]\nkeep=1\n");
  std::filesystem::create_symlink("real.ird", dir.path() / "link.ird");
  ASSERT_EQ(RunDecoder(dir, "--save '" + dir.File("link.ird") + "'", "01 85").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ird"));
  EXPECT_EQ(TempDir::Read(target).substr(0, 22), "[extra]\nkeep=1\n[init]\n");

  const std::string fifo = dir.File("fifo.ird");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& refused : {std::string("/dev/full"), fifo}) {
    const RunResult r = RunDecoder(dir, "--save '" + refused + "'", "01 85");
    EXPECT_EQ(r.status, 1) << refused;
    EXPECT_EQ(r.err, "tavik-decode: Unable to write to " + refused + ": not a regular file\n");
  }
  EXPECT_FALSE(std::filesystem::is_regular_file(fifo));
}

TEST(TavikDecode, BadUsageAndUnreadableFilesExitWithTwo) {
  TempDir dir;
  EXPECT_EQ(RunDecoder(dir, "--frobnicate").status, 2);
  EXPECT_EQ(RunDecoder(dir, "--period 0,5").status, 2);
  EXPECT_EQ(RunDecoder(dir, "--save x.ird a b").status, 2);
  const RunResult missing = RunDecoder(dir, "'" + dir.File("nope.txt") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nope.txt"), std::string::npos);
}

}  // namespace
}  // namespace tavik
