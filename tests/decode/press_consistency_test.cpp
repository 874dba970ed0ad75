// Presses of one key checked against each other: presses through a receiver
// that agree, a press of another key, a press with one bit apart, a press
// with a long leader, RC-5 presses whose toggle alternates, and presses that
// hold no frame.
#include "decode/press_consistency.h"

#include <gtest/gtest.h>

#include "decode/capture_trains.h"
#include "support/receiver_distortion.h"

namespace tavik {
namespace {

using testing::Decoded;
using testing::Microseconds;

std::vector<DecodedCapture> Presses(const std::vector<Microseconds>& trains) {
  std::vector<DecodedCapture> presses;
  for (const Microseconds& train : trains) presses.push_back(DecodeCapture(Decoded(train)));
  return presses;
}

std::vector<std::string> Named(const PressConsistency& check) {
  std::vector<std::string> named;
  for (const PressOutlier& outlier : check.outliers) {
    named.push_back(std::to_string(outlier.press) + ": " + outlier.what);
  }
  return named;
}

// Five presses of a Sony key, each through the same receiver with its own
// jitter: one code, one reading, and a spread that holds every press.
TEST(PressConsistency, PressesThroughOneReceiverAgreeAndTheirSpreadHoldsThem) {
  const testing::Distortion how = {"jitter", 1.0, 0, 30};
  std::vector<Microseconds> trains;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    trains.push_back(testing::Distorted(testing::Held("sony12:0x10015", 3, 20000), how, seed));
  }
  const std::vector<DecodedCapture> presses = Presses(trains);
  const PressConsistency check = CheckPresses(presses);
  EXPECT_TRUE(check.same_code);
  EXPECT_TRUE(check.same_bits);
  EXPECT_EQ(check.code, "sony12:0x10015");
  EXPECT_EQ(Named(check), std::vector<std::string>{});
  ASSERT_EQ(check.spread.size(), 25u);
  for (std::size_t place = 0; place < 25; ++place) {
    SCOPED_TRACE(place);
    const DurationSpread& spread = check.spread[place];
    double sum = 0;
    for (const Microseconds& train : trains) {
      const double t = train[place] / 1000.0;
      EXPECT_GE(t, spread.min_ms);
      EXPECT_LE(t, spread.max_ms);
      sum += t;
    }
    EXPECT_NEAR(spread.mean_ms, sum / 5, 1e-9);
  }
  EXPECT_DOUBLE_EQ(
      check.spread[0].min_ms,
      std::min({trains[0][0], trains[1][0], trains[2][0], trains[3][0], trains[4][0]}) / 1000.0);
}

struct Odd {
  const char* what;
  Microseconds odd_press;  // press 2 of five; the others are nec:0x48
  bool same_code;
  bool same_bits;
  std::vector<std::string> outliers;
};

TEST(PressConsistency, ThePressThatStandsOutIsNamed) {
  Microseconds long_leader = testing::Frame("nec:0x48");
  long_leader[0] += 400;
  Microseconds long_one = testing::Frame("nec:0x48");
  long_one[35] = 1690;  // bit 16's space: a one where the key sends a zero
  const Microseconds key = testing::Frame("nec:0x48");
  const Microseconds cut(key.begin(), key.end() - 4);
  const Odd cases[] = {
      {"another key",
       testing::Frame("nec:0x49"),
       false,
       false,
       {"2: reads nec:0x49 where most read nec:0x48", "2: bit 16 differs from most presses'",
        "2: duration 35 is 1.69 ms where most are 0.56 ms",
        "2: duration 51 is 0.56 ms where most are 1.69 ms"}},
      {"a long leader",
       long_leader,
       true,
       true,
       {"2: duration 0 is 9.40 ms where most are 9.00 ms"}},
      {"one bit apart: its check byte fails, so it names another protocol",
       long_one,
       false,
       false,
       {"2: reads nec32:0xff00b749 where most read nec:0x48",
        "2: bit 16 differs from most presses'",
        "2: duration 35 is 1.69 ms where most are 0.56 ms"}},
      {"a frame without its leader: the same bits, no name",
       Microseconds(long_leader.begin() + 2, long_leader.end()),
       false,
       true,
       {"2: reads no code where most read nec:0x48", "2: 65 durations where most have 67"}},
      {"a frame cut short",
       cut,
       false,
       false,
       {"2: reads no code where most read nec:0x48", "2: 30 bits where most read 32",
        "2: 63 durations where most have 67"}},
      {"nothing", {}, false, false, {"2: holds no frame"}},
  };
  for (const Odd& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DecodedCapture> presses = Presses({key, key, c.odd_press, key, key});
    const PressConsistency check = CheckPresses(presses);
    EXPECT_EQ(check.code, "nec:0x48");
    EXPECT_EQ(check.same_code, c.same_code);
    EXPECT_EQ(check.same_bits, c.same_bits);
    EXPECT_EQ(Named(check), c.outliers);
    // The spread is over the presses as long as most, and the outlier's place is one of them.
    ASSERT_EQ(check.spread.size(), 67u);
    EXPECT_EQ(check.spread[2].min_ms, 0.563);
  }
}

TEST(PressConsistency, AnRc5ToggleIsTheSameCode) {
  const PressConsistency check = CheckPresses(
      Presses({testing::Rc5Frame(0x1e, 0x01, false), testing::Rc5Frame(0x1e, 0x01, true),
               testing::Rc5Frame(0x1e, 0x01, false)}));
  EXPECT_TRUE(check.same_code);
  EXPECT_EQ(check.code, "rc5:0x1e01");
  ASSERT_FALSE(check.outliers.empty());  // the toggled press's durations stand out
  for (const PressOutlier& outlier : check.outliers) EXPECT_EQ(outlier.press, 1u);
}

TEST(PressConsistency, NoPressesNoFindings) {
  const PressConsistency check = CheckPresses({});
  EXPECT_TRUE(check.same_code && check.same_bits);
  EXPECT_TRUE(check.spread.empty());
  EXPECT_TRUE(check.outliers.empty());
}

}  // namespace
}  // namespace tavik
