// The recogniser tries a matcher only where a frame of its protocol can start.
// Whatever the train, it must name exactly what trying every matcher at every
// frame start names: frames of every protocol distorted to and past the edges
// of what their leaders and bits allow, and noise, alone and around frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decode/code_matchers.h"
#include "decode/encoded_codes.h"
#include "decode/ir_encoder.h"
#include "decode/protocol_recogniser.h"
#include "support/receiver_distortion.h"

namespace tavik {
namespace {

using Train = std::vector<std::int32_t>;

// Each frame's name and where it starts.
std::vector<std::string> Found(const std::vector<IrCode>& codes) {
  std::vector<std::string> texts;
  for (const IrCode& code : codes)
    texts.push_back(CodeText(code) + " @" + std::to_string(code.start));
  return texts;
}

std::string Listed(const Train& train) {
  std::string text;
  for (const std::int32_t us : train) text += std::to_string(us) + ' ';
  return text;
}

// The number of frames both name; fails where they name differently.
std::size_t ExpectNamedAlike(const Train& train, const std::string& what) {
  const std::vector<IrCode> every = recognise::RecogniseTryingEveryMatcher(train);
  EXPECT_EQ(Found(RecogniseCodes(train)), Found(every)) << what << ": " << Listed(train);
  return every.size();
}

// `frame`, then `repeat` twice, each after the gap between frames.
Train WithRepeats(const Train& frame, const Train& repeat) {
  Train train = frame;
  for (int k = 0; k < 2; ++k) {
    train.push_back(kEncodedGapUs);
    train.insert(train.end(), repeat.begin(), repeat.end());
  }
  return train;
}

// Every protocol's frames, and the repeat frames named only after a frame.
std::vector<Train> EncodedTrains() {
  std::vector<Train> trains;
  for (const testing::Sent& sent : testing::EncodedCodes()) {
    const ParsedCode parsed = ParseCode(sent.code);
    EXPECT_TRUE(parsed.code) << sent.code << ": " << parsed.error;
    if (parsed.code) trains.push_back(EncodeTrain(*parsed.code, 1));
  }
  const Train jvc = EncodeFrame(*ParseCode("jvc:0x1234").code);
  trains.push_back(WithRepeats(jvc, Train(jvc.begin() + 2, jvc.end())));  // no leader
  trains.push_back(WithRepeats(EncodeFrame(*ParseCode("nec:0x4408").code), {9000, 2250, 563}));
  return trains;
}

TEST(MatcherDispatch, EveryProtocolDistortedToAndPastItsEdgesIsNamedAlike) {
  // Clocks and stretches on both sides of what a leader may show (a scale of
  // 0.8 to 1.2, marks 250 µs shorter to 400 µs longer), so that a frame start
  // the dispatch wrongly takes for none of a protocol's shows as a frame lost.
  std::mt19937 random(29);
  std::uniform_real_distribution<double> clock(0.72, 1.28);
  std::uniform_int_distribution<int> stretch(-320, 480);
  std::uniform_int_distribution<int> jitter(0, 60);
  std::size_t named = 0;
  std::size_t draws = 0;
  for (const Train& train : EncodedTrains()) {
    for (int draw = 0; draw < 60; ++draw, ++draws) {
      const testing::Distortion how{"drawn", clock(random), stretch(random), jitter(random)};
      const Train received = testing::Distorted(train, how, static_cast<unsigned>(random()));
      named += ExpectNamedAlike(received, "clock " + std::to_string(how.clock) + ", stretch " +
                                              std::to_string(how.stretch) + ", jitter " +
                                              std::to_string(how.jitter));
    }
  }
  // The draws name most frames (two a train) and miss some: both sides of the edges were met.
  EXPECT_GT(named, draws / 2);
  EXPECT_LT(named, 2 * draws);
}

TEST(MatcherDispatch, NoiseAloneAndAroundFramesIsNamedAlike) {
  std::mt19937 random(2029);
  // Durations of every length, and durations of the protocols' own shuffled,
  // which come near a frame far more often.
  std::uniform_int_distribution<int> any_length(1, 14000);
  std::vector<std::int32_t> protocol_lengths;
  const std::vector<Train> trains = EncodedTrains();
  for (const Train& train : trains) {
    for (const std::int32_t us : train) {
      if (us < kEncodedGapUs) protocol_lengths.push_back(us);
    }
  }
  std::uniform_int_distribution<std::size_t> pick(0, protocol_lengths.size() - 1);
  std::uniform_real_distribution<double> off(0.85, 1.15);
  const auto noise = [&](std::size_t count) {
    Train out;
    for (std::size_t k = 0; k < count; ++k) {
      out.push_back(k % 3 == 0
                        ? any_length(random)
                        : static_cast<std::int32_t>(protocol_lengths[pick(random)] * off(random)));
    }
    return out;
  };
  ExpectNamedAlike(noise(200000), "noise");
  std::size_t named = 0;
  for (std::size_t t = 0; t < trains.size(); ++t) {
    Train train = noise(2 * (t % 7));  // even: the frame's first mark stays a mark
    const Train& frame = trains[t];
    train.insert(train.end(), frame.begin(), frame.end());
    const Train after = noise(1 + 2 * (t % 5));
    train.insert(train.end(), after.begin(), after.end());
    named += ExpectNamedAlike(train, "noise around train " + std::to_string(t));
  }
  EXPECT_GT(named, trains.size());
}

}  // namespace
}  // namespace tavik
