// Our LIRC and Pronto exports checked by LIRC's own tools: irsimreceive must
// decode captures with the remote we wrote, irsimsend must play it back to the
// same bits, and pronto2lirc must read our Pronto back to the same durations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "decode/format_readers.h"
#include "decode/mode2.h"
#include "support/mode2_lines.h"
#include "support/recording_prompter.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::OnPath;
using testing::ProgramCommand;
using testing::RunResult;
using testing::TempDir;
using Durations = std::vector<std::int64_t>;  // microseconds, mark first

#define SKIP_WITHOUT_LIRC_TOOLS()                                                         \
  for (const char* tool : {"irsimreceive", "irsimsend", "pronto2lirc"}) {                 \
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (Debian package lirc)"; \
  }

Durations Repeat(const Durations& frame, std::int64_t period_us, int times) {
  Durations train;
  std::int64_t length = 0;
  for (const std::int64_t us : frame) length += us;
  for (int i = 0; i < times; ++i) {
    train.insert(train.end(), frame.begin(), frame.end());
    if (i + 1 < times) train.push_back(period_us - length);
  }
  return train;
}

Durations SpaceEncoded(const std::string& bits) {
  Durations frame = {9000, 4500};
  for (const char bit : bits) frame.insert(frame.end(), {560, bit == '1' ? 1690 : 560});
  frame.push_back(560);
  return frame;
}

Durations MarkWidth(const std::string& bits) {
  Durations frame = {2400};
  for (const char bit : bits) frame.insert(frame.end(), {500, bit == '1' ? 1200 : 600});
  return frame;
}

// Bi-phase halves of 889 us: a 1 is space then mark, a 0 mark then space; the
// leading half-space belongs to the silence before.
Durations BiPhase(const std::string& bits) {
  std::vector<bool> halves;
  for (const char bit : bits) {
    halves.push_back(bit == '0');
    halves.push_back(bit == '1');
  }
  Durations frame;
  bool mark = true;
  for (std::size_t i = 0; i < halves.size(); ++i) {
    if (frame.empty() && !halves[i]) continue;
    if (!frame.empty() && halves[i] == mark) {
      frame.back() += 889;
    } else {
      frame.push_back(889);
      mark = halves[i];
    }
  }
  if (!mark) frame.pop_back();
  return frame;
}

// The train as mode2 between long silences, as a receiver records it.
std::string ModeTwoText(const Durations& train) {
  return "space 200000\n" + testing::ModeTwoLines(train) + "space 200000\n";
}

RunResult Shell(const TempDir& dir, const std::string& command) {
  return testing::RunInDir(dir, command);
}

std::string Decoder() {
  return ProgramCommand(TAVIK_DECODE_PATH);
}

// The bits of the first frame in tavik-decode's JSON output.
std::string FirstFrameBits(const std::string& json) {
  const std::size_t at = json.find("\"logic\":\"");
  std::string bits;
  for (std::size_t i = at + 9; at != std::string::npos && i < json.size(); ++i) {
    if (json[i] == '-' || json[i] == '"') break;
    if (json[i] != ' ') bits += json[i];
  }
  return bits;
}

// One frame of each shape and the period its remotes repeat it at.
struct Shape {
  const char* what;
  Durations frame;
  std::int64_t period_us;
  bool parametric;
};

std::vector<Shape> Shapes() {
  return {
      {"space-encoded, 32 bits", SpaceEncoded("00000000111111110001001011101101"), 108000, true},
      {"mark-width, 12 bits", MarkWidth("101001010101"), 45000, true},
      {"bi-phase, 14 bits", BiPhase("11000101110110"), 113778, true},
  };
}

struct Capture {
  const char* what;
  Durations train;
  int frames;
  bool parametric;
};

std::vector<Capture> Captures() {
  std::vector<Capture> captures;
  for (const Shape& shape : Shapes()) {
    captures.push_back({shape.what, Repeat(shape.frame, shape.period_us, 3), 3, shape.parametric});
  }
  return captures;
}

// The lines irsimreceive printed for the key we export.
int ReceivedKeys(const std::string& out) {
  int keys = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    keys += line.find(" captured ") != std::string::npos;
  return keys;
}

TEST(LircPeer, IrsimreceiveDecodesOurRemoteFrameAfterFrame) {
  SKIP_WITHOUT_LIRC_TOOLS();
  for (const Capture& capture : Captures()) {
    TempDir dir;
    dir.Write("capture.txt", ModeTwoText(capture.train));
    const RunResult exported = Shell(dir, Decoder() + " --to lirc capture.txt >capture.conf");
    ASSERT_EQ(exported.status, 0) << capture.what << ": " << exported.err;
    const std::string remote = TempDir::Read(dir.File("capture.conf"));
    EXPECT_EQ(remote.find("RAW_CODES") == std::string::npos, capture.parametric)
        << capture.what << ":\n"
        << remote;
    EXPECT_EQ(exported.err.find("wrote raw_codes") != std::string::npos, !capture.parametric)
        << capture.what << ": " << exported.err;

    const RunResult received = Shell(dir, "irsimreceive capture.conf capture.txt");
    ASSERT_EQ(received.status, 0) << capture.what << ": " << received.err;
    std::istringstream lines(received.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      char repeat[3];
      std::snprintf(repeat, sizeof repeat, "%02x", count);
      EXPECT_EQ(line.substr(17), std::string(repeat) + " captured capture") << capture.what;
    }
    EXPECT_EQ(count, capture.frames) << capture.what << ":\n" << received.out << remote;
  }
}

// A single frame holds no gap to take the period from: the remote must still
// take the frames a remote sends at its usual repeat period.
TEST(LircPeer, ARemoteFromOneFrameAcceptsItsRepeats) {
  SKIP_WITHOUT_LIRC_TOOLS();
  for (const Shape& shape : Shapes()) {
    TempDir dir;
    dir.Write("one.txt", ModeTwoText(shape.frame));
    dir.Write("five.txt", ModeTwoText(Repeat(shape.frame, shape.period_us, 5)));
    const RunResult exported = Shell(dir, Decoder() + " --to lirc one.txt >one.conf");
    ASSERT_EQ(exported.status, 0) << shape.what << ": " << exported.err;
    const RunResult received = Shell(dir, "irsimreceive one.conf five.txt");
    EXPECT_EQ(ReceivedKeys(received.out), 5) << shape.what << ":\n"
                                             << received.out << TempDir::Read(dir.File("one.conf"));
  }
}

// Our mode2 export is read by LIRC as written: from a capture without the
// silences around it, as the window and tavik-decode take it from a timing
// file or a durations text, irsimreceive decodes every frame of it.
TEST(LircPeer, IrsimreceiveDecodesOurModeTwoAsWritten) {
  SKIP_WITHOUT_LIRC_TOOLS();
  for (const Capture& capture : Captures()) {
    TempDir dir;
    dir.Write("capture.txt", ModeTwoText(capture.train));
    ASSERT_EQ(Shell(dir, Decoder() + " --to lirc capture.txt >capture.conf").status, 0);
    dir.Write("bare.txt", testing::ModeTwoLines(capture.train));
    const RunResult exported = Shell(dir, Decoder() + " --to mode2 bare.txt >bare.mode2");
    ASSERT_EQ(exported.status, 0) << capture.what << ": " << exported.err;
    const RunResult received = Shell(dir, "irsimreceive capture.conf bare.mode2");
    EXPECT_EQ(ReceivedKeys(received.out), capture.frames)
        << capture.what << ":\n"
        << received.out << TempDir::Read(dir.File("bare.mode2"));
    // Two inputs in one output: one lead-in, and each train's frames.
    const RunResult twice = Shell(dir, Decoder() + " --to mode2 bare.txt bare.txt >twice.mode2");
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(ReceivedKeys(Shell(dir, "irsimreceive capture.conf twice.mode2").out),
              2 * capture.frames)
        << capture.what;
  }
}

TEST(LircPeer, IrsimsendPlaysOurRemoteBackToTheSameBits) {
  SKIP_WITHOUT_LIRC_TOOLS();
  for (const Capture& capture : Captures()) {
    TempDir dir;
    dir.Write("capture.txt", ModeTwoText(capture.train));
    ASSERT_EQ(Shell(dir, Decoder() + " --to lirc capture.txt >capture.conf").status, 0);
    const RunResult sent = Shell(dir, "irsimsend -k captured capture.conf");
    ASSERT_EQ(sent.status, 0) << capture.what << ": " << sent.err;

    const std::string original = Shell(dir, Decoder() + " --json capture.txt").out;
    const std::string played = Shell(dir, Decoder() + " --json simsend.out").out;
    const std::string bits = FirstFrameBits(original);
    EXPECT_FALSE(bits.empty()) << capture.what;
    EXPECT_EQ(FirstFrameBits(played), bits) << capture.what << ":\n" << played;
  }
}

TEST(LircPeer, ProntoRoundTripsThroughPronto2lircToTheSameDurations) {
  SKIP_WITHOUT_LIRC_TOOLS();
  // A full frame, then a short repeat frame: the once and the repeat sequence.
  Durations train = SpaceEncoded("00000000111111110001001011101101");
  train.push_back(40000);
  train.insert(train.end(), {9000, 2250, 560});
  TempDir dir;
  dir.Write("capture.txt", ModeTwoText(train));
  const RunResult pronto = Shell(dir, Decoder() + " --to pronto capture.txt");
  ASSERT_EQ(pronto.status, 0) << pronto.err;
  ASSERT_EQ(pronto.out.substr(0, 20), "0000 006D 0022 0002 ");
  dir.Write("codes.txt", "captured:" + pronto.out);
  ASSERT_EQ(Shell(dir, "pronto2lirc codes.txt").status, 0);

  const RunResult sent = Shell(dir, "irsimsend -k captured lircd.conf");
  ASSERT_EQ(sent.status, 0) << sent.err;
  testing::RecordingPrompter prompter;
  const auto played = ReadModeTwo(TempDir::Read(dir.File("simsend.out")), prompter);
  ASSERT_TRUE(played && played->size() == 1u);
  const Durations& back = played->front().durations_us;
  // The repeat frame, last in the capture, is followed by the first frame's gap.
  train.push_back(40000);
  ASSERT_EQ(back.size(), train.size());
  const double carrier_period_us = 109 * 0.241246;
  for (std::size_t i = 0; i < train.size(); ++i) {
    EXPECT_LE(std::abs(static_cast<double>(back[i] - train[i])), carrier_period_us)
        << "duration " << i << ": " << back[i] << " for " << train[i];
  }

  const RunResult received = Shell(dir, "irsimreceive lircd.conf capture.txt");
  EXPECT_EQ(received.out.substr(17), "00 captured codes\n") << received.out << received.err;
}

// Our Pronto reader against pronto2lirc on codes written from the format's
// description: learned with once and repeat sequences, and the repeat alone.
TEST(LircPeer, ProntoReadsToTheDurationsPronto2lircGives) {
  SKIP_WITHOUT_LIRC_TOOLS();
  const char* const codes[] = {
      "0000 006D 0002 0002 0156 00AB 0015 05F7 0156 0055 0015 0E47",
      "0000 0073 0000 0003 0060 0018 0030 0018 0018 03F6",
      "0000 0068 0003 0000 0101 0080 0010 0030 0010 0ADE",
  };
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    TempDir dir;
    dir.Write("codes.txt", std::string("KEY_A:") + code + "\n");
    ASSERT_EQ(Shell(dir, "pronto2lirc codes.txt").status, 0);
    // The raw code's numbers, then the remote's gap.
    const std::string conf = TempDir::Read(dir.File("lircd.conf"));
    std::istringstream numbers(conf.substr(conf.find("name KEY_A") + 10));
    Durations expected;
    for (std::int64_t us = 0; numbers >> us;) expected.push_back(us);
    std::istringstream gap_line(conf.substr(conf.find("gap") + 3));
    std::int64_t gap = 0;
    gap_line >> gap;

    const TrainsReading reading = ReadPronto(code);
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.trains.size(), 1u);
    EXPECT_EQ(reading.trains[0].train.durations_us, expected);
    // pronto2lirc cuts the remote's gap to the microsecond below; we round it.
    EXPECT_NEAR(static_cast<double>(reading.trains[0].train.gap_after_us), static_cast<double>(gap),
                1);
  }
}

}  // namespace
}  // namespace tavik
