// The decoder on the trains that show its rules: shapes, thresholds, groups,
// later frames, the histogram and the ratio's failures.
#include "decode/decoder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <tuple>

#include "base/extended_float.h"

#include "decode/summary.h"
#include "support/recording_prompter.h"
#include "train_builder.h"

namespace tavik {
namespace {

using testing::Bits;
using testing::Join;
using testing::NecLikeFrame;
using testing::RecordingPrompter;
using testing::Train;

struct Expected {
  int protocol;
  double threshold, bit_threshold;
  double start0, start1, stop0, stop1, bit_s, bit0, bit1;
  std::string logic, logic_hex;
  std::string kinds;  // empty: not checked
};

struct DecodeCase {
  std::string name;
  Train train;
  Expected expected;
};

// Cases print as their names.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

const Train kTwelveBits = Bits("101001010101", 0.56, 0.56, 1.69);
const Train kLeader = {9.00, 4.50};
// Shape 3's bit pairs are space first: a 0.50 space, then a 1.00 (1) or 0.50 (0) mark.
Train Shape3Frame() {
  Train train = {3.00};
  for (const char bit : std::string("10110001")) {
    train.push_back(0.50);
    train.push_back(bit == '1' ? 1.00 : 0.50);
  }
  return train;
}

std::vector<DecodeCase> Cases() {
  const std::string frame_logic = "00000000 11111111 00010010 11101101 ";
  return {
      {"OneDuration", {5.00}, {0, 10.0, 5.0, 0, 0, 5.00, 0, 5.00, 0, 0, "", "", "2"}},
      {"TwoDurations",
       {1.00, 2.00},
       {0, 10.0, 1.5, 0, 0, 0, 0, 1.00, 0, 2.00, "1 ", "0x80 ", "33"}},
      {"SixEqual",
       Train(6, 1.00),
       {2, 10.0, 1.0, 0, 0, 0, 0, 1.00, 0, 1.00, "111 ", "0xE0 ", "333333"}},
      {"LeaderAndStopMark",
       {9.00, 4.50, 0.56},
       {1, 4.4, 0.56, 9.00, 4.50, 0.56, 0, 0.56, 0, 0, "", "", "112"}},
      {"FullFrame",
       NecLikeFrame(),
       {1, 4.4, 1.125, 9.00, 4.50, 0.56, 0, 0.56, 0.56, 1.69, frame_logic, "0x00 0xFF 0x12 0xED ",
        "11" + Repeat('3', 64) + "2"}},
      {"RepeatedFrame",
       Join({NecLikeFrame(), {40.00}, NecLikeFrame()}),
       {1, 4.4, 1.125, 9.00, 4.50, 0.56, 40.00, 0.56, 0.56, 1.69, frame_logic + "- " + frame_logic,
        "0x00 0xFF 0x12 0xED 0x00 0xFF 0x12 0xED ",
        "11" + Repeat('3', 64) + "22" + "11" + Repeat('3', 64) + "2"}},
      {"ShortRepeatMakesThirdEntry",
       Join({NecLikeFrame(), {40.00, 9.00, 2.25, 0.56}}),
       {1, 4.4, 1.97, 9.00, 3.375, 0.56, 40.00, 0.56, 1.125, 0,
        "00000000 00000000 00000000 00000000 - ", "0x00 0x00 0x00 0x00 ", ""}},
      {"TwelveBitFramesShareAGroup",
       Join({kLeader, kTwelveBits, {0.56, 40.00}, kLeader, kTwelveBits, {0.56}}),
       {1, 4.4, 1.125, 9.00, 4.50, 0.56, 40.00, 0.56, 0.56, 1.69, "10100101 0101- 1010 01010101 ",
        "0xA5 0x5A 0x55 ", ""}},
      {"TwelveBitsStopAndGapLeaveGroupOpen",
       Join({kLeader, kTwelveBits, {0.56, 40.00}}),
       {1, 4.4, 1.125, 9.00, 4.50, 0.56, 40.00, 0.56, 0.56, 1.69, "10100101 0101- ", "0xA5 ", ""}},
      {"TwelveBitsEndingWithStopMark",
       Join({kLeader, kTwelveBits, {0.56}}),
       {1, 4.4, 1.125, 9.00, 4.50, 0.56, 0, 0.56, 0.56, 1.69, "10100101 0101 ", "0xA5 0x50 ", ""}},
      {"HalfRatioLeader",
       {4.50, 9.00, 0.56},
       {1, 4.4, 0.56, 4.50, 9.00, 0.56, 0, 0.56, 0, 0, "", "", "112"}},
      {"RatioOneAndAHalfIsUnknown",
       {3.00, 2.00, 1.00},
       {0, 10.0, 2.5, 0, 0, 1.00, 0, 2.00, 2.00, 0, "0 ", "0x00 ", "332"}},
      {"RatioFourAndAHalfIsUnknown",
       {9.00, 2.00, 1.00},
       {0, 10.0, 5.5, 0, 0, 1.00, 0, 5.00, 2.00, 0, "0 ", "0x00 ", "332"}},
      {"Shape3",
       Shape3Frame(),
       {3, 2.9, 0.75, 3.00, 0, 0, 0, 0.50, 0.50, 1.00, "10110001 ", "0xB1 ",
        "1" + Repeat('3', 16)}},
      {"Shape3WithGap",
       Join({Shape3Frame(), {20.00}, Shape3Frame()}),
       {3, 2.9, 0.75, 3.00, 0, 0, 20.00, 0.50, 0.50, 1.00, "10110001 - 10110001 ", "0xB1 0xB1 ",
        "1" + Repeat('3', 16) + "2" + "1" + Repeat('3', 16)}},
      {"FiveHistogramEntries",
       {9.00, 4.50, 0.56, 0.56, 0.56, 1.69, 0.80, 2.50, 0.56, 1.20},
       {0, 4.4, 1.53, 9.00, 4.50, 0, 0, 0.62, 0.88, 2.095, "0110 ", "0x60 ", "1133333333"}},
      {"NothingBelowThreshold",
       {20.00, 30.00, 40.00},
       {2, 10.0, 500.0, 0, 0, 30.00, 30.00, 30.00, 0, 0, "- ", "", "222"}},
  };
}

// The decoder as this machine runs it, and through the software extended
// type (the same one where long double is not the x87 type).
struct DecodePath {
  const char* name;
  void (*decode)(TIRTime&, Prompter&);
};
const DecodePath kPaths[] = {{"Native", Decode}, {"Software", DecodeInSoftware}};

template <class Case>
std::string CaseAndPathName(const ::testing::TestParamInfo<std::tuple<Case, DecodePath>>& info) {
  return std::get<0>(info.param).name + std::get<1>(info.param).name;
}

class DecodeTrain : public ::testing::TestWithParam<std::tuple<DecodeCase, DecodePath>> {};

TEST_P(DecodeTrain, GivesTheExpectedAnalysis) {
  const auto& [c, path] = GetParam();
  TIRTime record = testing::RecordOf(c.train);
  RecordingPrompter prompter;
  path.decode(record, prompter);

  const Expected& e = c.expected;
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(record.Protocol, e.protocol);
  EXPECT_NEAR(record.Threshold, e.threshold, 1e-9);
  EXPECT_NEAR(record.BitThreshold, e.bit_threshold, 1e-9);
  EXPECT_NEAR(record.Start0, e.start0, 1e-9);
  EXPECT_NEAR(record.Start1, e.start1, 1e-9);
  EXPECT_NEAR(record.Stop0, e.stop0, 1e-9);
  EXPECT_NEAR(record.Stop1, e.stop1, 1e-9);
  EXPECT_NEAR(record.BitS, e.bit_s, 1e-9);
  EXPECT_NEAR(record.Bit0, e.bit0, 1e-9);
  EXPECT_NEAR(record.Bit1, e.bit1, 1e-9);
  EXPECT_EQ(record.Logic, e.logic);
  EXPECT_EQ(record.LogicHex, e.logic_hex);
  if (!e.kinds.empty()) {
    EXPECT_EQ(testing::Kinds(record), e.kinds);
  }
  EXPECT_EQ(record.Count, static_cast<int>(c.train.size()));
}

INSTANTIATE_TEST_SUITE_P(Trains, DecodeTrain,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::ValuesIn(kPaths)),
                         CaseAndPathName<DecodeCase>);

TEST(AddToHistogram, ExtendedPrecisionPutsPointFiveSixAndPointSixSixTogether) {
  // In plain double arithmetic the tolerance test would fail: both sides are equal.
  volatile double sum = 0.56;
  sum = sum + 0.1;
  EXPECT_EQ(sum, 0.66);

  TVITimeArray histogram;
  AddToHistogram(histogram, 0.56);
  AddToHistogram(histogram, 0.66);
  ASSERT_EQ(histogram.size(), 1u);
  EXPECT_EQ(histogram[0].Hits, 2);
  EXPECT_EQ(histogram[0].Time, 0.56);
}

TEST(AddToHistogram, EntriesKeepTheDurationThatOpenedThem) {
  TVITimeArray histogram;
  for (const double t : {1.00, 1.05, 1.12, 1.20, 1.00}) AddToHistogram(histogram, t);
  ASSERT_EQ(histogram.size(), 2u);
  EXPECT_EQ(histogram[0].Time, 1.00);
  EXPECT_EQ(histogram[0].Hits, 3);  // 1.00, 1.05 and the second 1.00; 1.12 is beyond 0.1
  EXPECT_EQ(histogram[1].Time, 1.12);
  EXPECT_EQ(histogram[1].Hits, 2);
}

struct RatioFailure {
  std::string name;
  Train train;
  std::string message;
};

// Cases print as their names.
void PrintTo(const RatioFailure& c, std::ostream* os) {
  *os << c.name;
}

class DecodeRatioFailure : public ::testing::TestWithParam<std::tuple<RatioFailure, DecodePath>> {};

TEST_P(DecodeRatioFailure, ReportsAndLeavesTheRecordReset) {
  const auto& [failure, path] = GetParam();
  TIRTime record = testing::RecordOf(failure.train);
  record.Protocol = 2;
  record.Start0 = record.Bit1 = 7;
  record.BitThreshold = 3;
  record.Logic = "old ";
  record.LogicHex = "0x01 ";
  RecordingPrompter prompter;
  path.decode(record, prompter);

  EXPECT_EQ(prompter.errors, std::vector<std::string>{failure.message});
  EXPECT_EQ(record.Protocol, 0);
  EXPECT_EQ(record.Start0, 0);
  EXPECT_EQ(record.Bit1, 0);
  EXPECT_EQ(record.Threshold, 10.0);
  EXPECT_EQ(testing::Kinds(record), "000");
  EXPECT_EQ(record.BitThreshold, 3);
  EXPECT_EQ(record.Logic, "old ");
  EXPECT_EQ(record.LogicHex, "0x01 ");
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, DecodeRatioFailure,
    ::testing::Combine(
        ::testing::Values(
            RatioFailure{"ZeroDivisor", {5.00, 0.00, 1.00}, "Floating point division by zero"},
            RatioFailure{"ZeroByZero", {0.00, 0.00, 1.00}, "Invalid floating point operation"},
            RatioFailure{"Overflow", {1e308, 1e-308, 1.00}, "Floating point overflow"},
            RatioFailure{"NaN", {std::nan(""), 1.00, 1.00}, "Invalid floating point operation"}),
        ::testing::ValuesIn(kPaths)),
    CaseAndPathName<RatioFailure>);

TEST(Decode, SumsBeyondADoubleAreAnOverflow) {
  for (const DecodePath& path : kPaths) {
    TIRTime record = testing::RecordOf({1e308, 1e308, 1e308, 1e308});
    RecordingPrompter prompter;
    path.decode(record, prompter);
    EXPECT_EQ(prompter.errors, std::vector<std::string>{"Floating point overflow"}) << path.name;
  }
}

// Everything the decoder writes, doubles as their bits.
std::string Snapshot(const TIRTime& r, const RecordingPrompter& prompter) {
  std::string text =
      std::to_string(r.Protocol) + ' ' + r.Logic + '|' + r.LogicHex + '|' + testing::Kinds(r);
  for (const double value : {r.Threshold, r.BitThreshold, r.Start0, r.Start1, r.Stop0, r.Stop1,
                             r.BitS, r.Bit0, r.Bit1}) {
    text += ' ' + std::to_string(std::bit_cast<std::uint64_t>(value));
  }
  for (const std::string& error : prompter.errors) text += " [" + error + ']';
  return text;
}

// Random trains of the kinds captures hold: leaders of every shape, bits a
// tolerance step or two apart, two-decimal and x.x5 values, odd lengths.
testing::Train RandomTrain(std::mt19937_64& random) {
  const auto pick = [&](std::initializer_list<double> values) {
    return *(values.begin() + random() % values.size());
  };
  const auto decimal = [&](int low, int high) {  // in hundredths
    return static_cast<double>(low +
                               static_cast<int>(random() % static_cast<unsigned>(high - low))) /
           100;
  };
  testing::Train train;
  const double mark = decimal(20, 120);
  const double zero = pick({mark, mark + 0.1, mark + 0.05, decimal(20, 120)});
  const double one = pick({zero * 2, zero * 3, zero + 0.1, decimal(50, 300)});
  switch (random() % 4) {
    case 0:
      train = {mark * 16, mark * 8};
      break;
    case 1:
      train = {mark * 8, mark * 16};
      break;
    case 2:
      train = {decimal(300, 1500)};
      break;
    default:
      break;
  }
  const int bits = static_cast<int>(random() % 40);
  for (int i = 0; i < bits; ++i) {
    train.push_back(random() % 16 == 0 ? mark + pick({0.1, -0.1, 0.05, 0.15}) : mark);
    train.push_back(random() % 2 == 0 ? zero : one);
    if (random() % 30 == 0) train.push_back(pick({20.0, 40.0, decimal(400, 5000), train.front()}));
  }
  if (random() % 2 == 0) train.push_back(mark);
  return train;
}

TEST(Decode, SoftwarePathGivesTheNativeBitsOnEveryTrain) {
  if (!kLongDoubleIsX87) GTEST_SKIP() << "both paths are the software type here";
  std::vector<testing::Train> trains;
  for (const DecodeCase& c : Cases()) trains.push_back(c.train);
  std::mt19937_64 random(0x1DEC0DE);
  for (int i = 0; i < 20000; ++i) trains.push_back(RandomTrain(random));
  for (const testing::Train& train : trains) {
    TIRTime native = testing::RecordOf(train);
    TIRTime software = native;
    RecordingPrompter native_prompter;
    RecordingPrompter software_prompter;
    Decode(native, native_prompter);
    DecodeInSoftware(software, software_prompter);
    ASSERT_EQ(Snapshot(software, software_prompter), Snapshot(native, native_prompter))
        << testing::DurationsText(train);
  }
}

TEST(SummaryText, ShowsTheMeansAndTheProtocolName) {
  TIRTime record;
  record.Start0 = 9.0;
  record.Start1 = 4.5;
  record.Stop0 = 0.555;
  record.Bit1 = 1.685;
  record.Protocol = 1;
  EXPECT_EQ(SummaryText(record),
            "Start 0 : 9.00\rStart 1 : 4.50\r\rStop 0  : 0.56\rStop 1  : 0.00\r\r"
            "Bit S   : 0.00\rBit 0   : 0.00\rBit 1   : 1.69\r\rProtocol: Proto1");
  record.Protocol = 7;  // only a timing file can carry this
  EXPECT_NE(SummaryText(record).find("Protocol: Unknown"), std::string::npos);
}

}  // namespace
}  // namespace tavik
