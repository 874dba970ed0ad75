// The splitter that cuts a receiver's mode2 samples into trains, on a table of
// sample streams as drivers deliver them, and the one-line summary of a train.
#include <gtest/gtest.h>
#include <linux/lirc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "lirc/lirc_train.h"
#include "lirc/train_splitter.h"

namespace tavik {
namespace {

using Samples = std::vector<std::uint32_t>;

constexpr std::uint32_t P(std::uint32_t us) {
  return LIRC_PULSE(us);
}
constexpr std::uint32_t S(std::uint32_t us) {
  return LIRC_SPACE(us);
}
constexpr std::uint32_t T(std::uint32_t us) {
  return LIRC_TIMEOUT(us);
}
constexpr std::uint32_t F(std::uint32_t hz) {
  return LIRC_FREQUENCY(hz);
}
constexpr std::uint32_t kOverflow = LIRC_OVERFLOW(0);

// A train written as "+9000 -4500 +560 | gap 100000 | 38000 Hz | overflow".
std::string Described(const LircTrain& train) {
  std::string text;
  for (std::size_t i = 0; i < train.durations_us.size(); ++i) {
    text += (i == 0 ? "" : " ") + std::string(i % 2 == 0 ? "+" : "-") +
            std::to_string(train.durations_us[i]);
  }
  text += " | gap " + std::to_string(train.gap_after_us);
  if (train.carrier_hz) text += " | " + std::to_string(*train.carrier_hz) + " Hz";
  if (train.overflow) text += " | overflow";
  if (train.cut) text += " | cut";
  if (train.absurd_samples) text += " | absurd " + std::to_string(train.absurd_samples);
  return text;
}

std::vector<std::string> Split(const Samples& samples, std::size_t pieces = 1) {
  TrainSplitter splitter(100000);
  std::vector<LircTrain> trains;
  // The same samples in `pieces` reads, cut anywhere.
  const std::size_t step = (samples.size() + pieces - 1) / pieces;
  for (std::size_t at = 0; at < samples.size(); at += step) {
    const std::size_t end = std::min(samples.size(), at + step);
    splitter.Take(std::span(samples).subspan(at, end - at), trains);
  }
  std::vector<std::string> described;
  for (const LircTrain& train : trains) described.push_back(Described(train));
  if (auto rest = splitter.TakeUnfinished()) described.push_back("unfinished " + Described(*rest));
  return described;
}

struct SplitCase {
  const char* what;
  Samples samples;
  std::vector<std::string> trains;
};

TEST(TrainSplitter, CutsTheSamplesIntoOneTrainPerCapture) {
  const SplitCase cases[] = {
      {"a timeout ends the train, its trailing space goes into the gap",
       {P(9000), S(4500), P(560), S(20000), T(80000)},
       {"+9000 -4500 +560 | gap 100000"}},
      {"a space of the gap's length ends it without a timeout",
       {P(9000), S(4500), P(560), S(100000), P(600), S(600), P(700), T(100000)},
       {"+9000 -4500 +560 | gap 100000", "+600 -600 +700 | gap 100000"}},
      {"a space just short of the gap stays inside the train",
       {P(560), S(99999), P(560), T(100000)},
       {"+560 -99999 +560 | gap 100000"}},
      {"spaces add up to the gap across samples",
       {P(560), S(60000), S(40000), P(700), T(100000)},
       {"+560 | gap 100000", "+700 | gap 100000"}},
      {"silence before the first mark is no part of the train",
       {S(16777215), S(3000), P(560), S(560), P(560), T(100000)},
       {"+560 -560 +560 | gap 100000"}},
      {"marks and spaces in pieces add up",
       {P(300), P(260), S(200), S(360), P(560), T(100000)},
       {"+560 -560 +560 | gap 100000"}},
      {"a timeout without a train gives nothing", {T(100000), S(5000), T(100000)}, {}},
      {"the measured carrier goes with the train, reported before or after its timeout",
       {P(560), F(38000), T(100000), P(600), T(100000), F(36000)},
       {"+560 | gap 100000 | 38000 Hz", "+600 | gap 100000 | 36000 Hz"}},
      {"a carrier measured before any mark goes with the next train",
       {F(40000), P(560), T(100000)},
       {"+560 | gap 100000 | 40000 Hz"}},
      {"an overflow ends the train marked, and the next starts clean",
       {P(9000), S(4500), kOverflow, P(560), T(100000)},
       {"+9000 | gap 0 | overflow", "+560 | gap 100000"}},
      {"absurd samples (no length, no known kind) are counted and left out",
       {P(0), P(560), S(0), 0x05000010u, 0xFF000000u, S(560), P(560), T(100000)},
       {"+560 -560 +560 | gap 100000 | absurd 4"}},
      {"the largest values add up without overflowing",
       {P(0xFFFFFF), P(0xFFFFFF), S(300), P(0xFFFFFF), T(100000)},
       {"+33554430 -300 +16777215 | gap 100000"}},
      {"a train without its end stays unfinished",
       {P(9000), S(4500), P(560), S(560)},
       {"unfinished +9000 -4500 +560 | gap 0 | cut"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(Split(c.samples), c.trains) << c.what;
    // A read may end anywhere: in a single sample per read the result is the same.
    EXPECT_EQ(Split(c.samples, c.samples.size()), c.trains) << c.what << ", one sample a read";
  }
}

TEST(TrainSplitter, EndsATrainThatNeverFallsSilentAtItsLongestLength) {
  TrainSplitter splitter(100000);
  std::vector<LircTrain> trains;
  const Samples pair = {P(500), S(500)};
  for (std::size_t i = 0; i < kMostTrainDurations / 2 + 10; ++i) splitter.Take(pair, trains);
  ASSERT_EQ(trains.size(), 1u);
  EXPECT_EQ(trains[0].durations_us.size(), kMostTrainDurations + 1);
  EXPECT_TRUE(trains[0].cut);
  const auto rest = splitter.TakeUnfinished();
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(rest->durations_us.size(), 17u);
}

TEST(TrainSummary, SaysTheLengthCarrierCodesAndWhatWentWrong) {
  const std::vector<std::int32_t> nec = EncodeTrain(*ParseCode("nec:0x48").code, 2);
  LircTrain train;
  train.durations_us = nec;
  EXPECT_EQ(TrainSummary(train), std::to_string(nec.size()) + " durations, nec:0x48 x3");
  train.carrier_hz = 38000;
  EXPECT_EQ(TrainSummary(train), std::to_string(nec.size()) + " durations, 38.0 kHz, nec:0x48 x3");
  EXPECT_EQ(ReceivedTrainLine("/dev/lirc0", train),
            "IR lirc0: " + std::to_string(nec.size()) + " durations, 38.0 kHz, nec:0x48 x3");
  LircTrain noise;
  noise.durations_us = {500, 700, 300};
  noise.overflow = true;
  noise.cut = true;
  noise.absurd_samples = 2;
  EXPECT_EQ(TrainSummary(noise),
            "3 durations, receiver overflowed: samples lost, cut short, 2 absurd samples left out");
  // The durations as the Decode Line window takes them, to the microsecond.
  noise.durations_us = {9000, 4500, 563};
  EXPECT_EQ(DurationsText(noise), "\\9.000/4.500\\0.563");
}

}  // namespace
}  // namespace tavik
