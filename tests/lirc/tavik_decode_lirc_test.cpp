// tavik-decode --device and --send, the program run as a user runs it on the
// fake lirc device: trains printed and flushed as they arrive, the ways the
// listening ends (a count, a time, Ctrl+C, the device gone), trains sent whole
// or not at all; and against the kernel's own tool: what `ir-ctl -S` sends is
// what tavik-decode receives and names, what tavik-decode sends `ir-ctl -r`
// receives as the same durations.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "decode/kernel_codes.h"
#include "support/fake_lirc.h"
#include "support/run_program.h"

namespace tavik {
namespace {

using testing::FakeLirc;
using testing::ReceivedSamples;
using testing::RunResult;
using testing::ShellQuote;

constexpr const char* kUsageStart = "usage: tavik-decode ";

std::vector<std::int32_t> Encoded(const char* code, int repeats = 0) {
  return EncodeTrain(*ParseCode(code).code, repeats);
}

RunResult Decode(const FakeLirc& device, const std::string& arguments) {
  return testing::RunInDir(
      device.dir(),
      device.Environment() + " " + testing::ProgramCommand(TAVIK_DECODE_PATH) + " " + arguments);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

std::vector<std::uint32_t> Joined(const std::vector<std::vector<std::uint32_t>>& parts) {
  std::vector<std::uint32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Three captures: a NEC key with its carrier, noise, a Sony key.
std::vector<std::uint32_t> ThreeCaptures() {
  std::vector<std::uint32_t> nec = ReceivedSamples(Encoded("nec:0x48"));
  nec.insert(nec.end() - 1, LIRC_FREQUENCY(38000));
  return Joined(
      {nec, ReceivedSamples({700, 300, 900}), ReceivedSamples(Encoded("sony12:0x10015"))});
}

#ifdef TAVIK_PROGRAM_RUNNER
#define SKIP_IN_CROSS_BUILD() GTEST_SKIP() << "the fake device library is built for another machine"
#else
#define SKIP_IN_CROSS_BUILD()
#endif

TEST(TavikDecodeDevice, PrintsEachTrainAsItArrivesUntilTheCount) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  device.WriteSamples(ThreeCaptures());
  const RunResult r = Decode(device, "--device " + ShellQuote(device.path()) + " --count 2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string first = "== " + device.path() + ", train 1 ==\n";
  ASSERT_EQ(r.out.find(first), 0u) << r.out;
  EXPECT_NE(r.out.find("Carrier : 38.0 kHz\nCode    : nec:0x48\nFields  : device 0, function 72\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("== " + device.path() + ", train 2 ==\n\\0.700/0.300\\0.900\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("train 3"), std::string::npos) << "--count 2 ends after two trains";
  EXPECT_EQ(Occurrences(r.out, "Carrier : "), 1u) << "only the NEC key's carrier was measured";
}

TEST(TavikDecodeDevice, JsonGivesOneObjectPerTrain) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  device.WriteSamples(ThreeCaptures());
  const RunResult r =
      Decode(device, "--json --device " + ShellQuote(device.path()) + " --count 3 --timeout 10");
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(line);
  ASSERT_EQ(objects.size(), 3u) << r.out;
  const std::string input = "{\"input\":\"" + device.path() + "\",\"train\":";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].rfind(input + std::to_string(i + 1) + ",", 0), 0u) << objects[i];
  }
  EXPECT_NE(objects[0].find("\"codes\":[{\"protocol\":\"nec\",\"scancode\":\"0x48\""),
            std::string::npos)
      << objects[0];
  EXPECT_NE(objects[0].find("\"carrierHz\":38000"), std::string::npos) << objects[0];
  EXPECT_NE(objects[1].find("\"codes\":[]"), std::string::npos) << objects[1];
  EXPECT_EQ(objects[1].find("carrierHz"), std::string::npos) << objects[1];
  EXPECT_NE(objects[2].find("\"protocol\":\"sony12\",\"scancode\":\"0x10015\""), std::string::npos)
      << objects[2];
}

TEST(TavikDecodeDevice, TheTimeoutEndsAQuietReceiver) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  device.WriteSamples(ReceivedSamples(Encoded("nec:0x48")));
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = Decode(device, "--device " + ShellQuote(device.path()) + " --timeout 0.5");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Occurrences(r.out, "Code    : nec:0x48\n"), 1u) << r.out;
  EXPECT_GE(took, std::chrono::milliseconds(500)) << "it listened the whole half second";
}

TEST(TavikDecodeDevice, ADeviceGoneMidTrainIsReportedOnceWithTheTrainItCut) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  const std::vector<std::uint32_t> nec = ReceivedSamples(Encoded("nec:0x48"));
  device.WriteSamples(Joined(
      {nec, std::vector<std::uint32_t>(nec.begin(), nec.begin() + 5), {testing::kFakeLircVanish}}));
  const RunResult r = Decode(device, "--device " + ShellQuote(device.path()));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Occurrences(r.err, "is gone"), 1u) << r.err;
  EXPECT_NE(r.err.find("tavik-decode: Lirc device " + device.path() + " is gone (No such device)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(device.path() + ", train 2: the train was cut short"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("train 2 ==\n\\9.000/4.500\\0.563/0.563\\0.563\n"), std::string::npos)
      << r.out;
}

TEST(TavikDecodeDevice, WhatTheReceiverGotWrongIsSaidWithItsTrain) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  device.WriteSamples({LIRC_PULSE(9000), LIRC_SPACE(4500), LIRC_OVERFLOW(0), LIRC_PULSE(0),
                       LIRC_PULSE(600), 0x7F000001u, LIRC_SPACE(600), LIRC_PULSE(600),
                       LIRC_TIMEOUT(100000)});
  const RunResult r = Decode(device, "--device " + ShellQuote(device.path()) + " --count 2");
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string at = "tavik-decode: " + device.path();
  EXPECT_EQ(r.err, at + ", train 1: the receiver overflowed: samples of this train were lost\n" +
                       at + ", train 2: 2 samples of no known kind or of no length left out\n");
  EXPECT_NE(r.out.find("train 1 ==\n\\9.000\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("train 2 ==\n\\0.600/0.600\\0.600\n"), std::string::npos) << r.out;
}

TEST(TavikDecodeDevice, DevicesThatCannotBeListenedToExitWithTwo) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc transmitter("send");
  struct Case {
    std::string arguments;
    std::string said;
  };
  const Case cases[] = {
      {"--device " + ShellQuote(transmitter.dir().File("lirc9")), "No lirc device "},
      {"--device " + ShellQuote(transmitter.path()), " cannot receive: "},
      {"--json --device " + ShellQuote(transmitter.path()), " cannot receive: "},
  };
  for (const Case& c : cases) {
    const RunResult r = Decode(transmitter, c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.arguments << ": " << r.err;
    const bool json = c.arguments.rfind("--json", 0) == 0;
    EXPECT_EQ(r.out.find("\"errors\":[\"") != std::string::npos, json) << c.arguments << r.out;
  }
}

// Runs tavik-decode --device in the background, its output into a file.
class Listening {
 public:
  Listening(const FakeLirc& device, const std::string& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDOUT_FILENO);
      ::setenv("LD_PRELOAD", TAVIK_FAKE_LIRC_PATH, 1);
      ::execl(TAVIK_DECODE_PATH, "tavik-decode", "--device", device.path().c_str(), nullptr);
      ::_exit(127);
    }
  }
  [[nodiscard]] pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

TEST(TavikDecodeDevice, CtrlCEndsListeningCleanlyWithEveryTrainWritten) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  device.WriteSamples(ThreeCaptures());
  const std::string output = device.dir().File("listened.txt");
  Listening listening(device, output);
  ASSERT_GT(listening.pid(), 0);
  // Each train reaches the file as it arrives, long before the program ends.
  std::string written;
  for (int i = 0; i < 500 && written.find("sony12:0x10015") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    written = testing::TempDir::Read(output);
  }
  EXPECT_NE(written.find("Code    : sony12:0x10015"), std::string::npos) << written;
  ASSERT_EQ(::kill(listening.pid(), SIGINT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(listening.pid(), &status, 0), listening.pid());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by itself: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testing::TempDir::Read(output), written);
}

TEST(TavikDecodeDevice, ListeningOptionsStandApart) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("receive");
  const std::string at = ShellQuote(device.path());
  struct Case {
    std::string arguments;
    std::string named;
  };
  const Case cases[] = {
      {"--count 2 capture.txt", "--count, --timeout and --wideband go with --device"},
      {"--wideband", "--count, --timeout and --wideband go with --device"},
      {"--device " + at + " capture.txt", "--device reads the receiver: it takes no INPUT"},
      {"--device " + at + " --encode nec:0x48", "--device reads the receiver: it takes no INPUT"},
      {"--device " + at + " --send " + at, "--device listens and --send sends: not both"},
      {"--device " + at + " --to mode2", "--device takes neither --to nor --save"},
      {"--device " + at + " --count 0", "--count takes 1 to 1000000000, not '0'"},
      {"--device " + at + " --timeout -1", "--timeout needs a positive number of seconds"},
      {"--device " + at + " --duty-cycle 30", "--duty-cycle goes with --send"},
      {"--send " + at + " --duty-cycle 100 x", "--duty-cycle takes 1 to 99, not '100'"},
      {"--send " + at + " --json x", "--send prints no JSON"},
      {"--send " + at + " --save x.ird x", "--send takes neither --to nor --save"},
  };
  for (const Case& c : cases) {
    testing::ExpectUsageError(Decode(device, c.arguments), c.arguments, c.named, kUsageStart);
  }
}

TEST(TavikDecodeSend, SendsEveryTrainWholeAtTheCarrierAsked) {
  SKIP_IN_CROSS_BUILD();
  FakeLirc device("loopback");
  device.dir().Write("two.mode2", "+9000 -4500 +560 -150000 +2400 -600 +1200 -600 +600\n");
  const RunResult r = Decode(device, "--send " + ShellQuote(device.path()) +
                                         " --carrier 36 --duty-cycle 33 --encode nec:0x48 "
                                         "--repeat 1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Sent nec:0x48: 135 durations at 36.0 kHz, nec:0x48 x2\n");
  EXPECT_EQ(device.Settings(), "send_carrier 36000\nsend_duty_cycle 33\n");
  EXPECT_EQ(testing::WordsOf(device.Content()), ReceivedSamples(Encoded("nec:0x48", 1), 125000));

  FakeLirc second("loopback");
  second.dir().Write("two.mode2", "+9000 -4500 +560 -150000 +2400 -600 +1200 -600 +600\n");
  const RunResult two = Decode(second, "--send " + ShellQuote(second.path()) + " two.mode2");
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out,
            "Sent two.mode2, train 1: 3 durations at 38.0 kHz\n"
            "Sent two.mode2, train 2: 5 durations at 38.0 kHz\n");
  EXPECT_EQ(testing::WordsOf(second.Content()),
            Joined({ReceivedSamples({9000, 4500, 560}, 125000),
                    ReceivedSamples({2400, 600, 1200, 600, 600}, 125000)}));
}

// Each train goes out at --carrier when given, else at its input's own carrier
// (a Pronto code's, a lircd.conf remote's frequency), else at 38 kHz.
TEST(TavikDecodeSend, SendsEachTrainAtItsInputsCarrierUnlessOneIsAsked) {
  SKIP_IN_CROSS_BUILD();
  struct Case {
    std::string arguments;
    std::string settings;  // what the device was told, train by train
    std::string carriers;  // the kHz of each "Sent" line, in order
  };
  const Case cases[] = {
      {"key.pronto", "send_carrier 36045\n", "36.0"},
      {"--carrier 40 key.pronto", "send_carrier 40000\n", "40.0"},
      {"remotes.conf", "send_carrier 56000\nsend_carrier 38000\n", "56.0 38.0"},
      {"--carrier 33 remotes.conf", "send_carrier 33000\nsend_carrier 33000\n", "33.0 33.0"},
      {"plain.mode2 key.pronto", "send_carrier 38000\nsend_carrier 36045\n", "38.0 36.0"},
  };
  for (const Case& c : cases) {
    FakeLirc device("loopback");
    device.dir().Write("key.pronto", "0000 0073 0002 0000 0020 0020 0020 0400\n");
    device.dir().Write("plain.mode2", "+9000 -4500 +560\n");
    // The first remote with a frequency of its own, the second with LIRC's 38 kHz.
    device.dir().Write("remotes.conf",
                       "begin remote\n  name fast\n  flags RAW_CODES\n  gap 20000\n"
                       "  frequency 56000\n  begin raw_codes\n    name KEY_A\n"
                       "      900 450 900\n  end raw_codes\nend remote\n"
                       "begin remote\n  name plain\n  flags RAW_CODES\n  gap 20000\n"
                       "  begin raw_codes\n    name KEY_B\n      600 300 600\n"
                       "  end raw_codes\nend remote\n");
    const RunResult r = Decode(device, "--send " + ShellQuote(device.path()) + " " + c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments << ": " << r.err;
    EXPECT_EQ(device.Settings(), c.settings) << c.arguments;
    std::string carriers;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(" durations at ");
      ASSERT_NE(at, std::string::npos) << line;
      if (!carriers.empty()) carriers += ' ';
      carriers += line.substr(at + 14, line.find(" kHz", at) - at - 14);
    }
    EXPECT_EQ(carriers, c.carriers) << c.arguments << ":\n" << r.out;
  }
  // A device that keeps a carrier of its own sends anyway; an input's own
  // carrier it cannot take is said, the default one is not.
  const std::pair<const char*, const char*> kept[] = {
      {"key.pronto", "keeps a carrier of its own: 36045 Hz not set"},
      {"plain.mode2", ""},
  };
  for (const auto& [input, said] : kept) {
    FakeLirc device("send");
    device.dir().Write("key.pronto", "0000 0073 0002 0000 0020 0020 0020 0400\n");
    device.dir().Write("plain.mode2", "+9000 -4500 +560\n");
    const RunResult r = Decode(device, "--send " + ShellQuote(device.path()) + " " + input);
    EXPECT_EQ(r.status, 0) << input << ": " << r.err;
    EXPECT_EQ(r.out.rfind("Sent ", 0), 0u) << input << ": " << r.out;
    EXPECT_EQ(r.out.find(" kHz"), std::string::npos) << input << ": " << r.out;
    if (*said == '\0') {
      EXPECT_EQ(r.err, "") << input;
    } else {
      EXPECT_NE(r.err.find(said), std::string::npos) << input << ": " << r.err;
    }
  }
}

TEST(TavikDecodeSend, ATrainTheDeviceCannotSendSendsNothingAtAll) {
  SKIP_IN_CROSS_BUILD();
  struct Case {
    const char* role;
    std::string inputs;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"loopback", "good.mode2 long_mark.mode2", 1,
       "long_mark.mode2: duration 3 is a mark of 600000 us: a device sends at most 500000 us"},
      {"loopback", "good.mode2 missing.mode2", 2, "Unable to read missing.mode2"},
      {"loopback", "good.mode2 bad.mode2", 1, "bad.mode2: Data error"},
      {"loopback", "good.mode2 --carrier 10", 1, "refuses a carrier of 10000 Hz"},
      {"receive", "good.mode2", 2, " cannot send: its driver offers no pulse sending"},
  };
  for (const Case& c : cases) {
    FakeLirc device(c.role);
    device.dir().Write("good.mode2", "+9000 -4500 +560\n");
    device.dir().Write("long_mark.mode2", "+9000 -4500 +600000\n");
    device.dir().Write("bad.mode2", "+9000 -4500 +560\npulse many\n");
    const RunResult r = Decode(device, "--send " + ShellQuote(device.path()) + " " + c.inputs);
    EXPECT_EQ(r.status, c.status) << c.inputs;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.inputs << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.inputs;
    EXPECT_EQ(device.Content(), "") << c.inputs << ": something was sent";
  }
}

// The durations of `ir-ctl -r` output ("+9000 -4500 ... # timeout 125000").
std::vector<std::int32_t> IrCtlDurations(const std::string& text) {
  std::vector<std::int32_t> durations;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (word == "#") break;
    if (word[0] == '+' || word[0] == '-') durations.push_back(std::stoi(word.substr(1)));
  }
  return durations;
}

#define SKIP_WITHOUT_IR_CTL()     \
  if (!testing::OnPath("ir-ctl")) \
  GTEST_SKIP() << "ir-ctl is not installed (Debian package v4l-utils)"

TEST(TavikDecodeAgainstIrCtl, WhatIrCtlSendsIsReceivedAndNamedAsItsCode) {
  SKIP_IN_CROSS_BUILD();
  SKIP_WITHOUT_IR_CTL();
  for (const testing::Sent& sent : testing::Codes()) {
    FakeLirc device("loopback");
    const RunResult irctl =
        testing::RunInDir(device.dir(), device.Environment() + " ir-ctl -d " +
                                            ShellQuote(device.path()) + " -S " + sent.code);
    ASSERT_EQ(irctl.status, 0) << sent.code << ": " << irctl.err;
    const RunResult r =
        Decode(device, "--json --device " + ShellQuote(device.path()) + " --count 1");
    EXPECT_EQ(r.status, 0) << sent.code << ": " << r.err;
    const std::string code = CodeText(*ParseCode(sent.named).code);
    const std::size_t colon = code.find(':');
    const std::size_t first =
        r.out.find("\"codes\":[{\"protocol\":\"" + code.substr(0, colon) + "\"");
    EXPECT_NE(first, std::string::npos) << sent.code << ": " << r.out;
    EXPECT_EQ(r.out.find("\"scancode\":\"" + code.substr(colon + 1) + "\"", first),
              r.out.find("\"scancode\":", first))
        << sent.code << ": " << r.out;
    EXPECT_EQ(r.out.find("\"train\":2"), std::string::npos) << sent.code << ": one train";
  }
}

TEST(TavikDecodeAgainstIrCtl, WhatTavikDecodeSendsIrCtlReceivesAsTheSameDurations) {
  SKIP_IN_CROSS_BUILD();
  SKIP_WITHOUT_IR_CTL();
  for (const char* code : {"nec:0x48", "rc6_mce:0x800f0410", "sony20:0x10101", "jvc:0x1234"}) {
    FakeLirc device("loopback");
    const RunResult sent =
        Decode(device, "--send " + ShellQuote(device.path()) + " --encode " + code);
    ASSERT_EQ(sent.status, 0) << code << ": " << sent.err;
    const RunResult received = testing::RunInDir(
        device.dir(), device.Environment() + " ir-ctl -d " + ShellQuote(device.path()) + " -r -1");
    EXPECT_EQ(received.status, 0) << code << ": " << received.err;
    EXPECT_EQ(IrCtlDurations(received.out), Encoded(code)) << code << ": " << received.out;
  }
}

}  // namespace
}  // namespace tavik
