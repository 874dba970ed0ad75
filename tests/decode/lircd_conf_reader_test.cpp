// The lircd.conf reader: every key's train equals what LIRC's own irsimsend
// sends from the same file, and a file LIRC would not read is refused with
// its line and what was expected there.
#include "decode/lircd_conf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::OnPath;
using testing::TempDir;
using Durations = std::vector<std::int64_t>;

// Reads a fixture by joining the build-time directory TAVIK_LIRCD_CONF_DIR and the name with a
// slash.
std::string Fixture(const std::string& name) {
  return TempDir::Read(std::string(TAVIK_LIRCD_CONF_DIR) + "/" + name);
}

// The remotes of a file, each on its own: irsimsend sends from the last only.
std::vector<std::string> RemotesOf(const std::string& text) {
  std::vector<std::string> remotes;
  // Each search starts one past the last hit, so every "begin remote" is found once, in file
  // order.
  for (std::size_t at = text.find("begin remote"); at != std::string::npos;
       at = text.find("begin remote", at + 1)) {
    // The cut stops just before "end remote", so the marker and a newline are added back to make
    // each piece a lircd.conf of its own.
    remotes.push_back(text.substr(at, text.find("end remote", at) - at) + "end remote\n");
  }
  return remotes;
}

// irsimsend's "pulse N" / "space N" lines, as they stand.
Durations SimSendLines(const std::string& text) {
  Durations durations;
  std::istringstream lines(text);
  std::string word;
  std::int64_t us = 0;
  while (lines >> word >> us) durations.push_back(us);
  return durations;
}

// A fixture file and how long its keys are held; repeats 0 asks for the single frame of a press.
struct PeerCase {
  const char* file;
  // irsimsend is asked for repeats + 1 frames, so 2 here means three frames in all.
  int repeats;  // held: this many frames after the first
};

constexpr PeerCase kPeerCases[] = {
    {"nec.conf", 0},  {"nec.conf", 2},    {"nec_repeat.conf", 0}, {"nec_repeat.conf", 3},
    {"rc5.conf", 0},  {"rc5.conf", 2},    {"rc6.conf", 0},        {"rc6.conf", 2},
    {"sony.conf", 2}, {"aircon.conf", 0}, {"aircon.conf", 1},
};

TEST(LircdConfPeer, EveryKeysTrainIsWhatIrsimsendSends) {
  if (!OnPath("irsimsend")) GTEST_SKIP() << "irsimsend is not installed (Debian package lirc)";
  for (const PeerCase& c : kPeerCases) {
    // The reader is given the text, the file name used in its messages, and the repeat count, so
    // each key's train already holds every frame irsimsend will send.
    const LircdConfReading read = ReadLircdConf(Fixture(c.file), c.file, c.repeats);
    ASSERT_EQ(read.error, "") << c.file;
    ASSERT_FALSE(read.keys.empty()) << c.file;
    TempDir dir;
    const std::vector<std::string> remotes = RemotesOf(Fixture(c.file));
    // The index below steps through these pieces by way of the reader's remotes, so the two lists
    // must line up one for one.
    ASSERT_EQ(remotes.size(), read.remotes.size()) << c.file;
    std::size_t remote = 0;
    for (const LircdKeyTrain& key : read.keys) {
      // Keys come in file order and are named "remote/key"; rfind at 0 is a prefix test, and when
      // a key no longer starts with the current remote's name plus a slash, the index moves on to
      // the next remote.
      if (key.name.rfind(read.remotes[remote].name + "/", 0) != 0) ++remote;
      // Only the key's own remote is written, since irsimsend sends from the last remote of a
      // file.
      dir.Write("lircd.conf", remotes[remote]);
      const std::string what =
          std::string(c.file) + " " + key.name + " x" + std::to_string(c.repeats + 1);
      // irsimsend takes the key's bare name, the part after the first slash.
      const std::string keyname = key.name.substr(key.name.find('/') + 1);
      const auto sent = testing::RunInDir(
          dir, "irsimsend -c " + std::to_string(c.repeats + 1) + " -k " + keyname + " lircd.conf");
      ASSERT_EQ(sent.status, 0) << what << sent.err;
      const Durations lirc = SimSendLines(TempDir::Read(dir.File("simsend.out")));
      Durations ours = key.train.durations_us;
      // irsimsend's output ends with the gap after the last frame, so the reader's gap is appended
      // before the two are compared.
      ours.push_back(key.train.gap_after_us);
      ASSERT_EQ(ours.size(), lirc.size()) << what;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        // Each duration may be off by at most 1 us from irsimsend's.
        EXPECT_LE(std::llabs(ours[i] - lirc[i]), 1) << what << ", duration " << i;
      }
    }
  }
}

TEST(LircdConfReader, NamesEveryKeyAfterItsRemoteWithItsCarrier) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
    int carrier_hz;
  };
  // Expected key names, each prefixed with its remote's name, and the carrier of the first key
  // only.
  const Case cases[] = {
      {"nec.conf",
       {"media_box/KEY_POWER", "media_box/KEY_VOLUMEUP", "media_box/KEY_VOLUMEDOWN"},
       38000},
      {"rc5.conf",
       {"philips_tv/KEY_POWER", "philips_tv/KEY_MUTE", "philips_tv/KEY_CHANNELUP"},
       36000},
      // Two remotes, the first without a frequency: LIRC's 38 kHz.
      {"rc6.conf",
       {"mce/KEY_POWER", "mce/KEY_OK", "mce/KEY_PLAY", "rc6_mode0/KEY_STOP",
        "rc6_mode0/KEY_RECORD"},
       38000},
      {"aircon.conf", {"aircon/cool_24", "aircon/cool_26"}, 38000},
  };
  for (const Case& c : cases) {
    // No repeat count is given, so each key reads as a single press.
    const LircdConfReading read = ReadLircdConf(Fixture(c.file), c.file);
    ASSERT_EQ(read.error, "") << c.file;
    std::vector<std::string> names;
    for (const LircdKeyTrain& key : read.keys) names.push_back(key.name);
    EXPECT_EQ(names, c.names) << c.file;
    EXPECT_EQ(read.keys.front().carrier_hz, c.carrier_hz) << c.file;
  }
  // rc6.conf's last key belongs to its second remote, which names 36 kHz, while its first key
  // falls back to LIRC's 38 kHz.
  EXPECT_EQ(ReadLircdConf(Fixture("rc6.conf")).keys.back().carrier_hz, 36000);
}

// The NEC frame read without irsimsend: the bits of pre_data and the code,
// most significant first, and the gap that completes the 108 ms period.
TEST(LircdConfReader, SendsPreDataAndCodeMostSignificantBitFirst) {
  const LircdConfReading read = ReadLircdConf(Fixture("nec.conf"));
  ASSERT_EQ(read.error, "");
  const PulseTrain& train = read.keys.front().train;
  // NEC from nec.conf: a 9000/4500 header, then per bit a 560 mark and a 1690 space for 1 or a 560
  // space for 0, then a 560 trailing mark.
  Durations expected = {9000, 4500};
  for (const char bit : std::string("00000000111111110001001011101101")) {
    expected.insert(expected.end(), {560, bit == '1' ? 1690 : 560});
  }
  expected.push_back(560);
  EXPECT_EQ(train.durations_us, expected);
  std::int64_t length = 0;
  for (const std::int64_t us : expected) length += us;
  // With 16 ones and 16 zeros the frame lasts 13500 + 36000 + 17920 + 560 = 67980 us, so the gap
  // must be 108000 - 67980 = 40020 us.
  EXPECT_EQ(train.gap_after_us, 108000 - length);
}

TEST(LircdConfReader, LineEndsAndByteOrderMarkChangeNothing) {
  const std::string lf = Fixture("rc5.conf");
  std::string crlf;
  // CRLF variant: every newline becomes CR LF.
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string cr = lf;
  // Old Mac variant: every newline becomes a bare CR.
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  const LircdConfReading plain = ReadLircdConf(lf);
  ASSERT_EQ(plain.error, "");
  // The third variant is the LF text behind a UTF-8 byte order mark.
  for (const std::string& text : {crlf, cr, "\xEF\xBB\xBF" + lf}) {
    const LircdConfReading read = ReadLircdConf(text);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.keys.size(), plain.keys.size());
    for (std::size_t i = 0; i < read.keys.size(); ++i) {
      // Only the durations are compared; names and gaps are not checked here.
      EXPECT_EQ(read.keys[i].train.durations_us, plain.keys[i].train.durations_us);
    }
  }
}

TEST(LircdConfReader, RefusesWithTheLineAndWhatWasExpected) {
  const std::string head = "begin remote\n  name tv\n  bits 8\n  flags SPACE_ENC\n";
  const std::string pairs = "  one 560 1690\n  zero 560 560\n  gap 100000\n";
  const std::string codes = "  begin codes\n    KEY_OK 0x12\n  end codes\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"", "tv.conf line 0: expected \"begin remote\", found no remote in the file"},
      {"# only a comment\n", "line 1: expected \"begin remote\", found no remote"},
      {"hello\n", "tv.conf line 1: expected \"begin remote\", found \"hello\""},
      {head + pairs + codes, "line 10: expected \"end remote\", found the end of the file"},
      {head + pairs + "  begin codes\n    KEY_OK 0x12\n",
       "line 9: expected \"end codes\", found the end of the file"},
      {head + "  one 560\n", "line 5: expected a mark and a space after \"one\", found the end"},
      {head + "  one 560 1690 3\n",
       "line 5: expected a mark and a space after \"one\", found \"3\""},
      {head + "  zero 560 -5\n",
       "line 5: expected a duration in microseconds up to 16777215, "
       "found \"-5\""},
      {head + "  gap 99999999\n", "line 5: expected a duration in microseconds"},
      {head + "  colour blue\n",
       "line 5: expected a remote's parameter, \"begin codes\", "
       "\"begin raw_codes\" or \"end remote\", found \"colour\""},
      {"begin remote\n  flags SPACE_ENC|RCMM\n",
       "line 2: expected the encoding SPACE_ENC, SHIFT_ENC (RC5), RC6 or RAW_CODES, found "
       "\"RCMM\""},
      {"begin remote\n  flags SPACE_ENC|FAST\n", "line 2: expected a LIRC flag, found \"FAST\""},
      {"begin remote\n  bits eight\n", "line 2: expected a whole number after \"bits\""},
      {head + pairs + "  begin codes\n    KEY_OK 0xZZ\n",
       "line 9: expected a code (0x hex, octal or decimal) for \"KEY_OK\", found \"0xZZ\""},
      {head + pairs + "  begin codes\n    KEY_OK\n", "line 9: expected a key's name and its code"},
      {head + "  pre_data 0x1G\n",
       "line 5: expected a code (0x hex, octal or decimal) after "
       "\"pre_data\""},
      {"begin remote\n  bits 8\n" + pairs + codes + "end remote\n",
       "line 1: the remote that begins here has no name"},
      {"begin remote\n  name tv\n  flags SPACE_ENC\n" + pairs + codes + "end remote\n",
       "line 1: the remote that begins here has no bits"},
      {"begin remote\n  name tv\n  bits 40\n  pre_data_bits 32\n" + pairs + codes + "end remote\n",
       "line 1: the remote that begins here has more than the 64 bits of a LIRC code"},
      {head + "  zero 560 560\n" + codes + "end remote\n",
       "line 1: the remote that begins here has no \"one\" or no \"zero\""},
      {"begin remote\n  name ac\n  flags RAW_CODES\n  begin raw_codes\n    name on\n"
       "  end raw_codes\nend remote\n",
       "line 5: expected durations after \"name on\", found none"},
      {"begin remote\n  name ac\n  flags RAW_CODES\n  begin raw_codes\n    name on\n      0 0 0\n"
       "  end raw_codes\nend remote\n",
       "line 5: the key \"on\" sends no mark"},
      {head + "  one 0 1690\n  zero 0 560\n" + codes + "end remote\n",
       "line 8: the key \"KEY_OK\" sends no mark"},
      {"begin remote\n  name ac\n  flags RAW_CODES\n  begin raw_codes\n    100 200\n",
       "line 5: expected \"name\" and a key's name before its durations, found \"100\""},
      {"begin remote\n  name ac\n  flags RAW_CODES\n  begin codes\n",
       "line 4: expected \"begin raw_codes\" in a RAW_CODES remote, found \"begin codes\""},
      {head + "  begin raw_codes\n",
       "line 5: expected \"begin codes\" in a remote whose flags name an encoding"},
      // A quoted word is cut short and its control characters escaped.
      {"\x7f" + std::string(200, 'x') + "\n", "found \"\\x7F" + std::string(39, 'x') + "...\""},
  };
  for (const Case& c : cases) {
    // Every case is read under the name tv.conf, which the first and third messages show.
    const LircdConfReading read = ReadLircdConf(c.text, "tv.conf");
    EXPECT_NE(read.error.find(c.message), std::string::npos)
        << c.text << "\ngave: " << read.error << "\nnot: " << c.message;
    // A refused file gives neither keys nor remotes, not the part read before the error.
    EXPECT_TRUE(read.keys.empty() && read.remotes.empty()) << c.text;
  }
}

// The cases accept a byte order mark, leading comment and blank lines, indentation, CRLF and any
// letter case, and refuse extra words after "begin remote", a commented-out one, other formats and
// empty text.
TEST(LircdConfReader, TellsALircdConfByItsFirstLine) {
  const struct {
    const char* start;
    bool lircd_conf;
  } cases[] = {
      {"begin remote\n", true},
      {"\xEF\xBB\xBF# irrecord wrote this\n\n  BEGIN   Remote\r\n  name tv", true},
      {"#\n#\nbegin remote", true},
      {"begin codes\n", false},
      {"begin remote now\n", false},
      {"pulse 9000\nspace 4500\n", false},
      {"0000 006D 0022 0002", false},
      {"# begin remote\n", false},
      {"", false},
  };
  // Each start is also printed on failure to show which case failed.
  for (const auto& c : cases) EXPECT_EQ(LooksLikeLircdConf(c.start), c.lircd_conf) << c.start;
}

}  // namespace
}  // namespace tavik
