// Where the recogniser follows the kernel's own decoders: the end of the input
// ends a frame, Sharp's Denon form, JVC repeats that must repeat, and each
// protocol's tolerance of a single stray mark or space at least the kernel's.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "decode/named_codes.h"
#include "decode/protocol_recogniser.h"
#include "decode/train_builder.h"

namespace tavik {
namespace {

using testing::Bits;
using testing::Join;
using testing::NecLikeFrame;
using testing::RecordOf;
using testing::Train;

std::vector<std::string> Named(const Train& train_ms) {
  return testing::NamedCodes(train_ms);
}

// Bi-phase halves of `unit` ms as marks and spaces, the first mark first: a
// leading space is the silence before the frame.
Train Halves(const std::vector<bool>& levels, double unit) {
  Train train;
  bool level = false;
  for (const bool mark : levels) {
    if (train.empty() && !mark) continue;
    if (!train.empty() && mark == level) {
      train.back() += unit;
    } else {
      train.push_back(unit);
      level = mark;
    }
  }
  return train;
}

// RC-5: start bit, field bit (1 for commands below 64), toggle 0, 5 address and
// 6 command bits MSB first; a 1 is space then mark.
Train Rc5(unsigned address, unsigned command) {
  const unsigned bits = 0b110u << 11 | address << 6 | command;
  std::vector<bool> levels;
  for (int k = 13; k >= 0; --k) {
    const bool one = (bits >> k) & 1;
    levels.push_back(!one);
    levels.push_back(one);
  }
  return Halves(levels, 0.889);
}

// RC-6 mode 0: a 6 + 2 half leader, start bit 1, mode 000, a double-width
// toggle 0 and 16 data bits MSB first; a 1 is mark then space.
Train Rc6Mode0(unsigned data) {
  std::vector<bool> levels = {true, true, true, true, true, true, false, false, true, false};
  for (int k = 0; k < 3; ++k) levels.insert(levels.end(), {false, true});
  levels.insert(levels.end(), {false, false, true, true});
  for (int k = 15; k >= 0; --k) {
    const bool one = (data >> k) & 1;
    levels.push_back(one);
    levels.push_back(!one);
  }
  return Halves(levels, 0.444444);
}

// Sony: a 2.4 / 0.6 leader, then LSB first marks of 1.2 (1) or 0.6 (0) ms, each
// but the last followed by 0.6 ms.
Train Sony(const std::string& bits) {
  Train train = {2.4, 0.6};
  for (const char bit : bits) train.insert(train.end(), {bit == '1' ? 1.2 : 0.6, 0.6});
  train.pop_back();
  return train;
}
const std::string kSony12 = "101010010000";  // command 0x15, device 1

Train JvcFrame(const std::string& bits) {
  return Join({{8.40, 4.20}, Bits(bits, 0.525, 0.525, 1.575), {0.525}});
}
Train JvcRepeat(const std::string& bits) {
  return Join({Bits(bits, 0.525, 0.525, 1.575), {0.525}});
}
const std::string kJvc1234 = "0100100000101100";

// Two halves 40 ms apart, address 0x12 and command 0x34 LSB first, then the
// expansion and check bits given.
Train Sharp(const std::string& first_flags, const std::string& second_flags) {
  return Join({Bits("0100100101100" + first_flags, 0.32, 0.68, 1.68),
               {0.32, 40.0},
               Bits("0100111010011" + second_flags, 0.32, 0.68, 1.68),
               {0.32}});
}

// `train` with the duration at `index` (from the end when negative) made
// `by_ms` longer, or shorter when `by_ms` is negative.
Train Changed(Train train, int index, double by_ms) {
  train[index >= 0 ? index : train.size() + index] += by_ms;
  return train;
}

Train WithoutLast(Train train) {
  train.pop_back();
  return train;
}

struct Case {
  const char* what;
  Train train;
  std::vector<std::string> named;
};

TEST(RecogniserKernelRules, TheEndOfTheInputEndsTheFrameWhateverItsLastSpace) {
  const std::vector<Case> cases = {
      {"NEC, a short last space", Join({NecLikeFrame(), {1.0}}), {"nec:0x48"}},
      {"NEC repeat, a short last space",
       Join({NecLikeFrame(), {40.0, 9.0, 2.25, 0.56, 0.3}}),
       {"nec:0x48", "nec repeat"}},
      {"Sony, a short last space", Join({Sony(kSony12), {0.6}}), {"sony12:0x10015"}},
      {"JVC repeat, a short last space",
       Join({JvcFrame(kJvc1234), {22.0}, JvcRepeat(kJvc1234), {0.5}}),
       {"jvc:0x1234", "jvc:0x1234"}},
      {"RC-6 ending in a 1: its last half is a space", Rc6Mode0(0x1235), {"rc6_0:0x1235"}},
      {"RC-5 ending in a 0: its last half is a space", Rc5(5, 2), {"rc5:0x502"}},
      {"RC-5 ending in a 0, then a long space", Changed(Rc5(5, 2), -1, 20.0), {"rc5:0x502"}},
      {"NEC cut after 31 bits is still no frame", WithoutLast(NecLikeFrame()), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Named(c.train), c.named) << c.what << ": " << testing::DurationsText(c.train);
  }
}

TEST(RecogniserKernelRules, SharpInItsOwnAndDenonsFormsButOnlyWithTheSecondHalfInverted) {
  const std::vector<Case> cases = {
      {"expansion 1, check 0", Sharp("10", "01"), {"sharp:0x1234"}},
      {"Denon: both 0", Sharp("00", "11"), {"sharp:0x1234"}},
      {"Denon's second half not inverted", Sharp("00", "00"), {}},
      {"both 1", Sharp("11", "00"), {}},
      {"expansion 0, check 1", Sharp("01", "10"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Named(c.train), c.named) << c.what;
}

TEST(RecogniserKernelRules, AJvcFrameWithoutLeaderIsARepeatOnlyOfTheSameBits) {
  const std::string other = "1100100000101100";  // jvc:0x1334
  const std::vector<Case> cases = {
      {"same bits",
       Join({JvcFrame(kJvc1234), {22.0}, JvcRepeat(kJvc1234)}),
       {"jvc:0x1234", "jvc:0x1234"}},
      {"other bits: dropped, and what follows it too",
       Join({JvcFrame(kJvc1234), {22.0}, JvcRepeat(other), {22.0}, JvcRepeat(kJvc1234)}),
       {"jvc:0x1234"}},
      {"other bits with a leader: a new key",
       Join({JvcFrame(kJvc1234), {22.0}, JvcFrame(other), {22.0}, JvcRepeat(other)}),
       {"jvc:0x1234", "jvc:0x1334", "jvc:0x1334"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Named(c.train), c.named) << c.what;
}

// One mark or space moved by nearly the kernel decoder's margin (half a unit:
// NEC 281, JVC 262, Sony 300, RC-5 444, RC-6 222 µs; a Sharp period 640 µs,
// of which less than half the 1 ms between a 0 and a 1) is still named; moved
// by clearly more, it is not.
TEST(RecogniserKernelRules, ASingleStrayDurationWithinTheKernelsMarginIsNamed) {
  const Train nec = NecLikeFrame();  // bit k's mark at 2 + 2k; bits 0-7 are 0, 8-15 are 1
  const Train jvc = JvcFrame(kJvc1234);
  const Train sony = Sony(kSony12);
  const Train sharp = Sharp("10", "01");
  const Train rc5 = Rc5(5, 2);
  const Train rc6 = Join({Rc6Mode0(0x1234), {20.0}});
  const std::vector<Case> cases = {
      {"NEC 0 space +270", Changed(nec, 3, 0.270), {"nec:0x48"}},
      {"NEC 0 space -270", Changed(nec, 5, -0.270), {"nec:0x48"}},
      {"NEC 1 space +270", Changed(nec, 19, 0.270), {"nec:0x48"}},
      {"NEC 1 space -270", Changed(nec, 21, -0.270), {"nec:0x48"}},
      {"NEC mark +270", Changed(nec, 4, 0.270), {"nec:0x48"}},
      {"NEC 0 space +450", Changed(nec, 3, 0.450), {}},
      {"NEC 1 space -450", Changed(nec, 19, -0.450), {}},
      {"JVC 0 space +250", Changed(jvc, 3, 0.250), {"jvc:0x1234"}},
      {"JVC 1 space -250", Changed(jvc, 5, -0.250), {"jvc:0x1234"}},
      {"JVC 0 space +420", Changed(jvc, 3, 0.420), {}},
      {"Sony space +280", Changed(sony, 3, 0.280), {"sony12:0x10015"}},
      {"Sony 1 mark -280", Changed(sony, 2, -0.280), {"sony12:0x10015"}},
      {"Sony 0 mark +280", Changed(sony, 4, 0.280), {"sony12:0x10015"}},
      {"Sharp 0 period +450", Changed(sharp, 1, 0.450), {"sharp:0x1234"}},
      {"Sharp 1 period -450", Changed(sharp, 3, -0.450), {"sharp:0x1234"}},
      {"RC-5 half +350", Changed(rc5, 3, 0.350), {"rc5:0x502"}},
      {"RC-5 half -350", Changed(rc5, 3, -0.350), {"rc5:0x502"}},
      {"RC-6 half +180", Changed(rc6, 5, 0.180), {"rc6_0:0x1234"}},
      {"RC-6 half -180", Changed(rc6, 5, -0.180), {"rc6_0:0x1234"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Named(c.train), c.named) << c.what << ": " << testing::DurationsText(c.train);
  }
}

}  // namespace
}  // namespace tavik
