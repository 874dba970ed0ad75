// Captures compared place by place: the bit that sets an air conditioner's
// temperature, two NEC codes among three presses, an RC-5 toggle, and trains
// of different lengths.
#include "decode/capture_compare.h"

#include <gtest/gtest.h>

#include "decode/capture_trains.h"
#include "support/receiver_distortion.h"

namespace tavik {
namespace {

using testing::Decoded;
using testing::Microseconds;

std::vector<std::size_t> Marked(const std::vector<bool>& places) {
  std::vector<std::size_t> marked;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i]) marked.push_back(i);
  }
  return marked;
}

std::vector<DecodedCapture> Captures(const std::vector<Microseconds>& trains) {
  std::vector<DecodedCapture> captures;
  for (const Microseconds& train : trains) captures.push_back(DecodeCapture(Decoded(train)));
  return captures;
}

// One degree warmer: bit 47 (byte 5's lowest) set, its space 1.29 ms where it was 0.43.
TEST(CaptureCompare, TheOneBitTwoAirConditionerFramesDifferInIsMarked) {
  std::vector<std::uint8_t> warmer = testing::kAcBytes;
  warmer[5] |= 0x01;
  const std::size_t bit_space = 2 + 2 * 47 + 1;
  std::size_t compared_bits = 0;
  unsigned seed = 0;
  for (const testing::Distortion& how : testing::kDistortions) {
    if (how.jitter != 0) continue;  // jitter alone moves durations past the tolerance
    SCOPED_TRACE(how.what);
    const std::vector<DecodedCapture> captures =
        Captures({testing::Distorted(testing::AcFrame(testing::kAcBytes), how, ++seed),
                  testing::Distorted(testing::AcFrame(warmer), how, ++seed)});
    const Comparison comparison = Compare(captures);
    ASSERT_EQ(comparison.frames.size(), 1u);
    const FrameComparison& frame = comparison.frames[0];
    EXPECT_EQ(Marked(frame.duration_differs), std::vector<std::size_t>{bit_space});
    EXPECT_EQ(comparison.differing_durations, 1u);
    // Where the decoder reads the frame at all, it reads 112 bits with one apart.
    if (captures[0].frames[0].bits.size() != 112) continue;
    ++compared_bits;
    EXPECT_EQ(Marked(frame.bit_differs), std::vector<std::size_t>{47});
    std::vector<std::uint8_t> bytes(14, 0);
    bytes[5] = 0x01;
    EXPECT_EQ(frame.byte_differs, bytes);
    EXPECT_EQ(comparison.differing_bits, 1u);
  }
  EXPECT_GE(compared_bits, 2u);
}

TEST(CaptureCompare, APlaceDiffersWhereAnyCaptureDiffersFromTheOthers) {
  const Comparison comparison = Compare(Captures(
      {testing::Frame("nec:0x48"), testing::Frame("nec:0x48"), testing::Frame("nec:0x49")}));
  ASSERT_EQ(comparison.frames.size(), 1u);
  const FrameComparison& frame = comparison.frames[0];
  // The command's lowest bit is sent first, and again inverted.
  EXPECT_EQ(Marked(frame.bit_differs), (std::vector<std::size_t>{16, 24}));
  EXPECT_EQ(frame.byte_differs, (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x80}));
  EXPECT_EQ(Marked(frame.duration_differs), (std::vector<std::size_t>{35, 51}));
  EXPECT_EQ(comparison.differing_bits, 2u);
}

TEST(CaptureCompare, AnRc5ToggleDiffersInItsDurationsOnly) {
  const std::vector<DecodedCapture> captures =
      Captures({testing::Rc5Frame(0x1e, 0x01, false), testing::Rc5Frame(0x1e, 0x01, true)});
  ASSERT_TRUE(captures[0].frames[0].code && captures[1].frames[0].code);
  EXPECT_TRUE(captures[0].frames[0].code->SameCode(*captures[1].frames[0].code));
  const Comparison comparison = Compare(captures);
  ASSERT_EQ(comparison.frames.size(), 1u);
  const std::vector<std::size_t> marked = Marked(comparison.frames[0].duration_differs);
  ASSERT_FALSE(marked.empty());
  EXPECT_LE(marked.front(), 4u);  // the toggle is the third of the frame's 14 bits
}

TEST(CaptureCompare, WhatOneCaptureLacksDiffersEverywhere) {
  const Comparison comparison =
      Compare(Captures({testing::Held("nec:0x48", 3, 40000), testing::Frame("nec:0x48")}));
  ASSERT_EQ(comparison.frames.size(), 3u);
  EXPECT_EQ(comparison.frames[0].differing_bits, 0u);
  EXPECT_EQ(comparison.frames[0].differing_durations, 0u);
  for (std::size_t f = 1; f < 3; ++f) {
    EXPECT_EQ(comparison.frames[f].differing_bits, 32u);
    EXPECT_EQ(comparison.frames[f].differing_durations, 67u);
    EXPECT_EQ(comparison.frames[f].byte_differs, std::vector<std::uint8_t>(4, 0xFF));
  }
  EXPECT_EQ(comparison.differing_bits, 64u);

  // A shorter frame differs at the places it lacks.
  Microseconds cut = testing::Frame("nec:0x48");
  cut.resize(cut.size() - 4);
  const Comparison shorter = Compare(Captures({testing::Frame("nec:0x48"), cut}));
  ASSERT_EQ(shorter.frames.size(), 1u);
  EXPECT_EQ(Marked(shorter.frames[0].duration_differs), (std::vector<std::size_t>{63, 64, 65, 66}));
  EXPECT_EQ(Marked(shorter.frames[0].bit_differs), (std::vector<std::size_t>{30, 31}));
}

TEST(CaptureCompare, FewerThanTwoCapturesDifferNowhere) {
  EXPECT_TRUE(Compare({}).frames.empty());
  EXPECT_TRUE(Compare(Captures({testing::Frame("nec:0x48")})).frames.empty());
}

}  // namespace
}  // namespace tavik
