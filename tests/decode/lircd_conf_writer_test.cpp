// Whole remotes written by `tavik-decode --to lirc --name`, judged by LIRC:
// irsimreceive must decode every key of the remote, held keys included, from
// what irsimsend sends with it and from the captures as a receiver distorts
// them; and the remote is parametric wherever the protocol allows.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "decode/lircd_conf_reader.h"
#include "support/mode2_lines.h"
#include "support/receiver_distortion.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::OnPath;
using testing::RunResult;
using testing::TempDir;

constexpr int kFramesHeld = 3;  // a press and two repeats

std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(TAVIK_LIRCD_CONF_DIR) + "/" + name);
}

// The remote'th remote of a fixture file on its own.
std::string RemoteOf(const std::string& text, int remote) {
  std::size_t at = text.find("begin remote");
  for (int i = 0; i < remote; ++i) at = text.find("begin remote", at + 1);
  return text.substr(at, text.find("end remote", at) - at) + "end remote\n";
}

RunResult Shell(const TempDir& dir, const std::string& command) {
  return testing::RunInDir(dir, command);
}

std::vector<std::int32_t> Train(const std::string& simsend) {
  std::vector<std::int32_t> train;
  std::istringstream lines(simsend);
  std::string word;
  std::int32_t us = 0;
  while (lines >> word >> us) train.push_back(us);
  return train;
}

std::string ModeTwo(const std::vector<std::int32_t>& train) {
  return "space 200000\n" + testing::ModeTwoLines(train);
}

// Each line irsimreceive printed: "<code> <repeat> <key> <remote>".
std::vector<std::string> Received(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.size() > 17) lines.push_back(line.substr(17));
  }
  return lines;
}

std::vector<std::string> Held(const std::string& key, const std::string& remote) {
  std::vector<std::string> lines;
  for (int i = 0; i < kFramesHeld; ++i)
    lines.push_back("0" + std::to_string(i) + " " + key + " " + remote);
  return lines;
}

struct RemoteCase {
  const char* what;
  const char* file;
  int remote;                      // which remote of the file
  int frequency;                   // its carrier
  std::vector<const char*> lines;  // what the written remote must hold
};

std::vector<RemoteCase> Cases() {
  return {
      {"NEC",
       "nec.conf",
       0,
       38000,
       {"flags SPACE_ENC|CONST_LENGTH", "pre_data_bits 16", "gap   108000"}},
      {"NEC with repeat frames",
       "nec_repeat.conf",
       0,
       38000,
       {"flags SPACE_ENC|CONST_LENGTH", "repeat 9000 2250", "ptrail 560"}},
      {"RC-5 with toggle",
       "rc5.conf",
       0,
       36000,
       {"flags RC5|CONST_LENGTH", "plead  889", "toggle_bit_mask 0x800", "gap   113792"}},
      {"RC-6 Media Center",
       "rc6.conf",
       0,
       38000,
       {"flags RC6|CONST_LENGTH", "toggle_bit_mask 0x8000", "rc6_mask 0x100000000",
        "pre_data 0x37FF0"}},
      {"RC-6 mode 0", "rc6.conf", 1, 36000, {"flags RC6|CONST_LENGTH", "toggle_bit_mask 0x10000"}},
      {"Sony",
       "sony.conf",
       0,
       40000,
       {"flags SPACE_ENC|CONST_LENGTH", "header 2400 600", "gap   45000"}},
      {"air conditioner",
       "aircon.conf",
       0,
       38000,
       {"flags RAW_CODES|CONST_LENGTH", "gap   200000"}},
  };
}

// Receiver distortion: marks 100 us longer, spaces as much shorter, the
// receiver's clock 3 % off either way.
constexpr testing::Distortion kReceiverDistortions[] = {
    {"marks +100 us, clock 3 % slow", 1.03, 100, 0},
    {"marks +100 us, clock 3 % fast", 0.97, 100, 0},
};

TEST(LircdConfWriterPeer, IrsimreceiveDecodesEveryKeyOfTheWrittenRemote) {
  for (const char* tool : {"irsimsend", "irsimreceive"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (Debian package lirc)";
  }
  for (const RemoteCase& c : Cases()) {
    TempDir dir;
    const std::string original = RemoteOf(Fixture(c.file), c.remote);
    dir.Write("original.conf", original);
    const LircdConfReading read = ReadLircdConf(original);
    ASSERT_EQ(read.error, "") << c.what;
    // A capture of each key held for three frames, as LIRC sends it.
    std::vector<std::string> keys;
    std::string inputs;
    for (const LircdKeyTrain& key : read.keys) {
      keys.push_back(key.name.substr(key.name.find('/') + 1));
      ASSERT_EQ(Shell(dir, "irsimsend -c 3 -k " + keys.back() + " original.conf").status, 0);
      dir.Write(keys.back() + ".mode2", ModeTwo(Train(TempDir::Read(dir.File("simsend.out")))));
      inputs += " " + keys.back() + ".mode2";
    }
    // From the captures, and from the original lircd.conf read as an input.
    for (const std::string& source : {inputs, std::string(" original.conf")}) {
      const std::string what = std::string(c.what) + " from" + source;
      const RunResult written = Shell(dir, testing::ProgramCommand(TAVIK_DECODE_PATH) +
                                               " --to lirc --name tv" + source + " >tv.conf");
      ASSERT_EQ(written.status, 0) << what << ": " << written.err;
      const std::string remote = TempDir::Read(dir.File("tv.conf"));
      // A lircd.conf's own frequency; the captures' is --carrier's 38 kHz.
      const int frequency = source == inputs ? 38000 : c.frequency;
      EXPECT_NE(remote.find("  frequency " + std::to_string(frequency) + "\n"), std::string::npos)
          << what << ":\n"
          << remote;
      for (const char* line : c.lines) {
        EXPECT_NE(remote.find(std::string("  ") + line + "\n"), std::string::npos)
            << what << ": no \"" << line << "\" in\n"
            << remote;
      }
      // What irsimsend sends with the written remote: every key, held.
      for (const std::string& key : keys) {
        ASSERT_EQ(Shell(dir, "irsimsend -c 3 -k " + key + " tv.conf").status, 0) << what;
        dir.Write("sent.mode2", ModeTwo(Train(TempDir::Read(dir.File("simsend.out")))));
        EXPECT_EQ(Received(Shell(dir, "irsimreceive tv.conf sent.mode2").out), Held(key, "tv"))
            << what << ", " << key << " sent by irsimsend with\n"
            << remote;
      }
      // The captures as a receiver distorts them.
      for (const testing::Distortion& how : kReceiverDistortions) {
        for (const std::string& key : keys) {
          const std::string mode2 = TempDir::Read(dir.File(key + ".mode2"));
          const auto captured = Train(mode2.substr(mode2.find('\n') + 1));
          dir.Write("distorted.mode2", ModeTwo(testing::Distorted(captured, how, 1)));
          EXPECT_EQ(Received(Shell(dir, "irsimreceive tv.conf distorted.mode2").out),
                    Held(key, "tv"))
              << what << ", " << key << ", " << how.what << ", with\n"
              << remote;
        }
      }
    }
  }
}

// A lircd.conf's keys go into a keymap under their own names; a name that is
// no Linux key name is left out, saying which key of which file.
TEST(LircdConfInput, KeymapKeysAreNamedAsTheFileNamesThem) {
  TempDir dir;
  dir.Write("rc5.conf", Fixture("rc5.conf"));
  dir.Write("aircon.conf", Fixture("aircon.conf"));
  const RunResult r =
      Shell(dir, testing::ProgramCommand(TAVIK_DECODE_PATH) + " --to keymap rc5.conf aircon.conf");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("[protocols.scancodes]\n0xc = \"KEY_POWER\"\n0xd = \"KEY_MUTE\"\n"
                       "0x20 = \"KEY_CHANNELUP\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("aircon.conf: aircon/cool_24: \"cool_24\" is not a Linux key name (such as "
                       "KEY_POWER); its file names the key\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace tavik
