// The protocol recogniser checked against the Linux IR tools themselves:
// ir-ctl (v4l-utils) encodes every protocol into a file that a preload library
// presents as a LIRC transmitter, and the recogniser must give back ir-ctl's
// protocol and scancode, also after a receiver's distortion; frames cut short
// get no name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "decode/format_readers.h"
#include "decode/ir_encoder.h"
#include "decode/kernel_codes.h"
#include "decode/protocol_recogniser.h"
#include "support/mode2_lines.h"
#include "support/receiver_distortion.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::OnPath;
using testing::ProgramCommand;
using testing::RunResult;
using testing::ShellQuote;
using testing::TempDir;
using Durations = std::vector<std::int32_t>;  // microseconds, mark first

// ir-ctl runs with the fake device library preloaded, which a cross build makes
// for another machine than ir-ctl's.
#ifdef TAVIK_PROGRAM_RUNNER
#define SKIP_WITHOUT_IR_CTL() GTEST_SKIP() << "the fake device library is built for another machine"
#else
#define SKIP_WITHOUT_IR_CTL() \
  if (!OnPath("ir-ctl")) GTEST_SKIP() << "ir-ctl is not installed (Debian package v4l-utils)"
#endif

// The pulses and spaces ir-ctl sends with `arguments`, run in `dir`.
Durations IrCtl(const TempDir& dir, const std::string& arguments) {
  const std::string device = dir.Write("lirc.out", "");
  const RunResult sent =
      testing::RunInDir(dir, "TAVIK_FAKE_LIRC_FILE=" + ShellQuote(device) +
                                 " LD_PRELOAD=" + ShellQuote(TAVIK_FAKE_LIRC_PATH) + " ir-ctl -d " +
                                 ShellQuote(device) + " " + arguments);
  EXPECT_EQ(sent.status, 0) << "ir-ctl " << arguments << ": " << sent.err;
  const std::string bytes = TempDir::Read(device);
  Durations durations(bytes.size() / sizeof(std::uint32_t));
  for (std::size_t i = 0; i < durations.size(); ++i) {
    std::uint32_t us = 0;
    std::memcpy(&us, bytes.data() + i * sizeof us, sizeof us);
    durations[i] = static_cast<std::int32_t>(us);
  }
  return durations;
}

Durations Send(const TempDir& dir, const std::string& code) {
  return IrCtl(dir, "-S " + code);
}

using testing::Distorted;
using testing::Distortion;
using testing::kDistortions;

Durations Repeated(const Durations& frame, const std::vector<std::int32_t>& gaps) {
  Durations train = frame;
  for (const std::int32_t gap : gaps) {
    train.push_back(gap);
    train.insert(train.end(), frame.begin(), frame.end());
  }
  return train;
}

std::string Listed(const Durations& train) {
  std::string text;
  for (const std::int32_t us : train) text += std::to_string(us) + ' ';
  return text;
}

using testing::Codes;
using testing::Sent;

std::vector<std::string> Named(const Durations& train) {
  std::vector<std::string> texts;
  for (const IrCode& code : RecogniseCodes(train)) texts.push_back(CodeText(code));
  return texts;
}

TEST(LinuxIrPeer, EveryProtocolIsNamedAsIrCtlSentItThroughAReceiversDistortion) {
  SKIP_WITHOUT_IR_CTL();
  TempDir dir;
  unsigned seed = 1;
  for (const Sent& sent : Codes()) {
    const Durations frame = Send(dir, sent.code);
    ASSERT_FALSE(frame.empty()) << sent.code;
    // Three frames, the gaps as short as a held key's and as long as ir-ctl's own.
    const Durations train = Repeated(frame, {30000, 125000});
    for (const Distortion& how : kDistortions) {
      const Durations received = Distorted(train, how, ++seed);
      const std::vector<IrCode> codes = RecogniseCodes(received);
      ASSERT_EQ(codes.size(), 3u) << sent.code << ", " << how.what << ": " << Listed(received);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        EXPECT_EQ(CodeText(codes[k]), sent.named) << sent.code << ", " << how.what;
        EXPECT_EQ(codes[k].start, k * (frame.size() + 1)) << sent.code << ", " << how.what;
      }
    }
  }
}

// An RC-5-SZ frame cut before its last mark ends in silence after 14 whole
// bits: a complete RC-5 frame, which the kernel names as such too.
std::vector<std::string> NamedWithoutLastMark(const std::string& code) {
  static const std::map<std::string, std::string> kShorterFrames = {
      {"rc5_sz:0x0", "rc5:0x40"}, {"rc5_sz:0x28c0", "rc5:0x1120"}, {"rc5_sz:0x2fff", "rc5:0x1f3f"}};
  const auto shorter = kShorterFrames.find(code);
  if (shorter == kShorterFrames.end()) return {};
  return {shorter->second};
}

TEST(LinuxIrPeer, TheEncoderWritesExactlyWhatIrCtlWrites) {
  SKIP_WITHOUT_IR_CTL();
  TempDir dir;
  for (const Sent& sent : Codes()) {
    const ParsedCode parsed = ParseCode(sent.code);
    ASSERT_TRUE(parsed.code) << sent.code << ": " << parsed.error;
    EXPECT_EQ(Listed(EncodeFrame(*parsed.code)), Listed(Send(dir, sent.code))) << sent.code;
  }
  // ir-ctl waits out the gap between scancodes rather than writing it.
  Durations frames = EncodeTrain(*ParseCode("sony12:0x10015").code, 2);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), kEncodedGapUs), 2);
  std::erase(frames, kEncodedGapUs);
  EXPECT_EQ(Listed(frames),
            Listed(IrCtl(dir, "-S sony12:0x10015 -S sony12:0x10015 -S sony12:0x10015")));
}

TEST(LinuxIrPeer, FramesCutShortAreNotNamed) {
  SKIP_WITHOUT_IR_CTL();
  TempDir dir;
  for (const Sent& sent : Codes()) {
    const Durations frame = Send(dir, sent.code);
    // Without its last mark (the input ends in a space), and only its first half, ending with a
    // mark.
    const Durations no_last(frame.begin(), frame.end() - 1);
    const Durations half(frame.begin(), frame.begin() + (frame.size() / 2 | 1));
    EXPECT_EQ(Named(no_last), NamedWithoutLastMark(sent.code))
        << sent.code << ": " << Listed(no_last);
    EXPECT_EQ(Named(half), std::vector<std::string>()) << sent.code << ": " << Listed(half);
  }
}

TEST(LinuxIrPeer, AFrameAfterACutOneAndFramesOfDifferentProtocolsAreEachNamed) {
  SKIP_WITHOUT_IR_CTL();
  TempDir dir;
  const Durations nec = Send(dir, "nec:0x1234");
  Durations train(nec.begin(), nec.begin() + 41);
  for (const char* code : {"nec:0x1234", "rc5:0x1e01", "sony12:0x10015", "rc6_mce:0x800f0410"}) {
    train.push_back(40000);
    const Durations frame = Send(dir, code);
    train.insert(train.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(Named(train), (std::vector<std::string>{"nec:0x1234", "rc5:0x1e01", "sony12:0x10015",
                                                    "rc6_mce:0x800f0410"}));
}

#define SKIP_WITHOUT_IR_KEYTABLE() \
  if (!OnPath("ir-keytable"))      \
  GTEST_SKIP() << "ir-keytable is not installed (Debian package ir-keytable)"

std::string Decoder() {
  return ProgramCommand(TAVIK_DECODE_PATH);
}

TEST(LinuxIrPeer, TavikDecodeNamesACaptureOnceForEachRun) {
  SKIP_WITHOUT_IR_CTL();
  TempDir dir;
  const Durations frame = Send(dir, "rc6_mce:0x800f0410");
  dir.Write("capture.mode2",
            testing::ModeTwoLines(Distorted(Repeated(frame, {60000, 60000}), kDistortions[5], 7)));
  const RunResult r = testing::RunInDir(dir, Decoder() + " capture.mode2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\nCode    : rc6_mce:0x800f0410 x3\n"), std::string::npos) << r.out;
}

// A key of each protocol, captured through a receiver.
struct Key {
  const char* name;
  const char* code;
};

constexpr Key kKeys[] = {
    {"KEY_POWER", "nec:0x1234"},         {"KEY_UP", "necx:0x123456"},
    {"KEY_DOWN", "nec32:0x12345678"},    {"KEY_LEFT", "rc5:0x1e01"},
    {"KEY_RIGHT", "rc5x_20:0x1e0101"},   {"KEY_OK", "rc5_sz:0x28c0"},
    {"KEY_MENU", "rc6_0:0x1234"},        {"KEY_BACK", "rc6_6a_20:0x12345"},
    {"KEY_HOME", "rc6_6a_24:0x123456"},  {"KEY_INFO", "rc6_6a_32:0x12345678"},
    {"KEY_MUTE", "rc6_mce:0x800f0410"},  {"KEY_PLAY", "sony12:0x10015"},
    {"KEY_STOP", "sony15:0x120015"},     {"KEY_PAUSE", "sony20:0x1f1234"},
    {"KEY_RECORD", "jvc:0x1234"},        {"KEY_REWIND", "sanyo:0x123456"},
    {"KEY_FASTFORWARD", "sharp:0x1234"}, {"KEY_EJECTCD", "xbox_dvd:0xa0b"},
    {"KEY_VOLUMEUP", "nec:0x1235"},      {"KEY_VOLUMEDOWN", "rc6_mce:0x800f0411"},
};

struct Capture {
  const char* key;
  Durations received;
};

// tavik-decode --to keymap of one mode2 file for each capture, named after its key.
RunResult WriteKeymap(const TempDir& dir, const std::vector<Capture>& captures) {
  std::string inputs;
  for (const Capture& capture : captures) {
    const std::string name = std::string(capture.key) + ".mode2";
    inputs += ShellQuote(dir.Write(name, testing::ModeTwoLines(capture.received))) + " ";
  }
  return testing::RunInDir(dir, Decoder() + " --to keymap " + inputs + ">remote.toml");
}

TEST(LinuxIrPeer, KeymapLoadsInIrKeytableAndIrCtlSendsEveryKeyBack) {
  SKIP_WITHOUT_IR_CTL();
  SKIP_WITHOUT_IR_KEYTABLE();
  TempDir dir;
  std::vector<Capture> captures;
  for (const Key& key : kKeys) {
    captures.push_back({key.name, Distorted(Send(dir, key.code), kDistortions[6], 11)});
  }
  const RunResult written = WriteKeymap(dir, captures);
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  const std::string keymap = TempDir::Read(dir.File("remote.toml"));

  const RunResult tested = testing::RunInDir(dir, "ir-keytable --test-keymap=remote.toml 2>&1");
  EXPECT_EQ(tested.status, 0);
  EXPECT_EQ(tested.out, "") << keymap;

  for (const Key& key : kKeys) {
    const Durations sent = IrCtl(dir, "-k remote.toml -K " + std::string(key.name));
    EXPECT_EQ(Named(sent), std::vector<std::string>{key.code}) << key.name << "\n" << keymap;
  }
}

// Every key of lircd.conf remotes of four protocols in one keymap: ir-keytable
// takes it, each protocol's section holds its keys' codes, and ir-ctl sends a
// key back as the code the remote sends.
TEST(LinuxIrPeer, KeymapOfLircdConfRemotesLoadsAndIrCtlSendsTheirKeysBack) {
  SKIP_WITHOUT_IR_CTL();
  SKIP_WITHOUT_IR_KEYTABLE();
  TempDir dir;
  std::string inputs;
  for (const char* file : {"nec.conf", "rc5.conf", "rc6.conf", "sony.conf"}) {
    inputs += " " + ShellQuote(std::string(TAVIK_LIRCD_CONF_DIR) + "/" + file);
  }
  const RunResult written =
      testing::RunInDir(dir, Decoder() + " --to keymap" + inputs + " >remote.toml");
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.err, "");
  const std::string keymap = TempDir::Read(dir.File("remote.toml"));
  for (const char* line :
       {"variant = \"nec\"\n[protocols.scancodes]\n0x48 = \"KEY_POWER\"\n0x2 = \"KEY_VOLUMEUP\"\n",
        "variant = \"rc5\"\n[protocols.scancodes]\n0xc = \"KEY_POWER\"\n",
        "variant = \"rc6_mce\"\n[protocols.scancodes]\n0x800f040c = \"KEY_POWER\"\n",
        "variant = \"rc6_0\"\n[protocols.scancodes]\n0xc = \"KEY_STOP\"\n",
        "variant = \"sony12\"\n[protocols.scancodes]\n0x10015 = \"KEY_POWER\"\n"}) {
    EXPECT_NE(keymap.find(line), std::string::npos) << line << " not in\n" << keymap;
  }
  const RunResult tested = testing::RunInDir(dir, "ir-keytable --test-keymap=remote.toml 2>&1");
  EXPECT_EQ(tested.status, 0);
  EXPECT_EQ(tested.out, "") << keymap;
  // Keys that only one remote has.
  const std::map<std::string, std::string> keys = {
      {"KEY_CHANNELUP", "rc5:0x20"}, {"KEY_OK", "rc6_mce:0x800f0422"}, {"KEY_RECORD", "rc6_0:0xd"}};
  for (const auto& [key, code] : keys) {
    const Durations sent = IrCtl(dir, "-k remote.toml -K " + key);
    EXPECT_EQ(Named(sent), std::vector<std::string>{code}) << key << "\n" << keymap;
  }
}

// A keymap written from rc_keymap(5)'s description: each key read into the
// train ir-ctl sends for that key of the same file. (Without a variant ir-ctl
// sends a NEC key as plain nec, its scancode cut to 16 bits; we read a wider
// one as the narrowest variant that carries it, the code the kernel maps to
// the key, so that key is given its variant here.)
TEST(LinuxIrPeer, KeymapKeysReadIntoTheTrainsIrCtlSendsForThem) {
  SKIP_WITHOUT_IR_CTL();
  const std::string keymap =
      "[[protocols]]\nname = \"tv\"\nprotocol = \"nec\"\n[protocols.scancodes]\n"
      "0x12ed = \"KEY_POWER\"\n"
      "[[protocols]]\nname = \"box\"\nprotocol = \"nec\"\nvariant = \"necx\"\n"
      "[protocols.scancodes]\n0x123456 = \"KEY_MUTE\"\n"
      "[[protocols]]\nname = \"amp\"\nprotocol = \"rc5\"\n[protocols.scancodes]\n"
      "0x51c = \"KEY_VOLUMEUP\"\n"
      "[[protocols]]\nname = \"mce\"\nprotocol = \"rc6\"\nvariant = \"rc6_mce\"\n"
      "[protocols.scancodes]\n0x800f0410 = \"KEY_VOLUMEDOWN\"\n"
      "[[protocols]]\nname = \"dvd\"\nprotocol = \"sony\"\nvariant = \"sony20\"\n"
      "[protocols.scancodes]\n0x1a0915 = \"KEY_PLAY\"\n";
  TempDir dir;
  dir.Write("remote.toml", keymap);
  const TrainsReading reading = ReadKeymap(keymap);
  ASSERT_EQ(reading.error, "");
  ASSERT_EQ(reading.trains.size(), 5u);
  for (const NamedTrain& key : reading.trains) {
    const Durations sent = IrCtl(dir, "-k remote.toml -K " + key.name);
    EXPECT_EQ(Durations(key.train.durations_us.begin(), key.train.durations_us.end()), sent)
        << key.name;
  }
}

// ir-ctl has no RC-MM encoder to send such keys back; ir-keytable still
// checks that their sections name the kernel's decoder and variants.
TEST(LinuxIrPeer, KeymapOfRcMmKeysLoadsInIrKeytable) {
  SKIP_WITHOUT_IR_KEYTABLE();
  TempDir dir;
  std::vector<Capture> captures;
  for (const Key& key : {Key{"KEY_POWER", "rc-mm-12:0x5a3"}, Key{"KEY_UP", "rc-mm-24:0x123456"},
                         Key{"KEY_DOWN", "rc-mm-32:0x12345678"}}) {
    const Durations frame = EncodeFrame(*ParseCode(key.code).code);
    captures.push_back({key.name, Distorted(frame, {"small jitter", 1.05, 100, 10}, 3)});
  }
  const RunResult written = WriteKeymap(dir, captures);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string keymap = TempDir::Read(dir.File("remote.toml"));
  EXPECT_NE(keymap.find("protocol = \"rc-mm\"\nvariant = \"rc-mm-32\"\n[protocols.scancodes]\n"
                        "0x12345678 = \"KEY_DOWN\""),
            std::string::npos)
      << keymap;
  const RunResult tested = testing::RunInDir(dir, "ir-keytable --test-keymap=remote.toml 2>&1");
  EXPECT_EQ(tested.status, 0);
  EXPECT_EQ(tested.out, "") << keymap;
}

}  // namespace
}  // namespace tavik
