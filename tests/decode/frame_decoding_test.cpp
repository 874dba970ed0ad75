// Frame-by-frame decoding of whole trains: held keys of several protocols as
// the encoder and a receiver give them, the frames' index ranges and names,
// and records that hold no whole frame.
#include "decode/frame_decoding.h"

#include <gtest/gtest.h>

#include "base/number_format.h"
#include "decode/capture_trains.h"
#include "decode/train_builder.h"
#include "support/receiver_distortion.h"

namespace tavik {
namespace {

using testing::Decoded;
using testing::Microseconds;

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += (text.empty() ? "" : " ") + FormatHexByte(byte);
  return text;
}

struct Expected {
  std::size_t first;
  std::size_t count;
  std::string bytes;  // empty where the table-free decoder reads no bytes worth pinning
  std::string code;
};

struct HeldKey {
  const char* what;
  Microseconds train;
  std::vector<Expected> frames;
};

TEST(FrameDecoding, EachFrameOfAHeldKeyGetsItsOwnBitsRangeAndName) {
  const HeldKey cases[] = {
      {"NEC frame and repeat frames",
       testing::Joined(
           {testing::Frame("nec:0x48"), testing::kNecRepeatFrame, testing::kNecRepeatFrame}, 40000),
       {{0, 67, "00 FF 12 ED", "nec:0x48"}, {68, 3, "", "nec repeat"}, {72, 3, "", "nec repeat"}}},
      {"NEC frame sent again while held",
       testing::Held("nec:0x48", 3, 40000),
       {{0, 67, "00 FF 12 ED", "nec:0x48"},
        {68, 67, "00 FF 12 ED", "nec:0x48"},
        {136, 67, "00 FF 12 ED", "nec:0x48"}}},
      {"long air-conditioner frame",
       testing::AcFrame(testing::kAcBytes),
       {{0, 227, "02 20 E0 04 00 48 3C 80 AF 00 00 0E E0 10", ""}}},
      {"RC-5 held",
       testing::Joined({testing::Rc5Frame(0x1e, 0x01, true), testing::Rc5Frame(0x1e, 0x01, true)},
                       89000),
       {{0, 25, "", "rc5:0x1e01"}, {26, 25, "", "rc5:0x1e01"}}},
      {"Sony held",
       testing::Held("sony12:0x10015", 3, 20000),
       {{0, 25, "", "sony12:0x10015"},
        {26, 25, "", "sony12:0x10015"},
        {52, 25, "", "sony12:0x10015"}}},
  };
  for (const HeldKey& key : cases) {
    SCOPED_TRACE(key.what);
    const std::vector<FrameBits> frames = DecodeFrames(Decoded(key.train));
    ASSERT_EQ(frames.size(), key.frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE(f);
      const Expected& want = key.frames[f];
      EXPECT_EQ(frames[f].first, want.first);
      EXPECT_EQ(frames[f].count, want.count);
      if (!want.bytes.empty()) {
        EXPECT_EQ(HexOf(frames[f].bytes), want.bytes);
      }
      EXPECT_EQ(frames[f].code ? CodeText(*frames[f].code) : "", want.code);
      EXPECT_EQ(frames[f].bytes, PackBits(frames[f].bits));
      EXPECT_EQ(frames[f].error, "");
    }
  }
}

// A receiver's distortion cuts a held key into the same frames, each named;
// each frame whose leader keeps the decoder's 2:1 (within 0.1) reads its bytes,
// whatever the frames before it did.
TEST(FrameDecoding, AHeldKeyThroughAReceiverIsCutIntoTheSameFrames) {
  unsigned seed = 0;
  std::size_t frames_read = 0;
  for (const testing::Distortion& how : testing::kDistortions) {
    SCOPED_TRACE(how.what);
    const Microseconds train = testing::Distorted(testing::Held("nec:0x48", 4, 40000), how, ++seed);
    const std::vector<FrameBits> frames = DecodeFrames(Decoded(train));
    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(frames[f].first, 68 * f);
      EXPECT_EQ(frames[f].count, 67u);
      ASSERT_TRUE(frames[f].code);
      EXPECT_EQ(CodeText(*frames[f].code), "nec:0x48");
      const double ratio = static_cast<double>(train[68 * f]) / train[68 * f + 1];
      if (ratio > 1.9 && ratio < 2.1) {
        EXPECT_EQ(HexOf(frames[f].bytes), "00 FF 12 ED");
        ++frames_read;
      }
    }
  }
  EXPECT_GE(frames_read, 12u);  // the distortions that keep the ratio are read, not skipped
}

// An air conditioner's frame in two parts: a leader and eight bytes, a pause,
// the leader again and six bytes more.
const std::vector<std::uint8_t> kFirstPart = {0x11, 0xDA, 0x27, 0x00, 0x02, 0x00, 0x00, 0x54};
const std::vector<std::uint8_t> kSecondPart = {0x11, 0xDA, 0x27, 0x00, 0x00, 0x39};
constexpr std::size_t kFirstPartDurations = 2 + 2 * 64 + 1;
constexpr std::size_t kSecondPartDurations = 2 + 2 * 48 + 1;
constexpr std::size_t kTwoParts = kFirstPartDurations + 1 + kSecondPartDurations;

struct PartedFrame {
  std::size_t first;
  std::size_t count;
  std::vector<FramePart> later_parts;
};

struct PartedTrain {
  const char* what;
  Microseconds train;
  std::vector<PartedFrame> frames;
};

Microseconds TwoPartFrame(std::int32_t pause_us) {
  return testing::Joined({testing::AcFrame(kFirstPart), testing::AcFrame(kSecondPart)}, pause_us);
}

// Parts that differ, after a pause shorter than the gap between repeats, are
// one frame; the same bits again after a gap, a repeat frame of another
// leader, and every named code stay frames of their own.
TEST(FrameDecoding, TheLaterPartsOfOneFrameStayInItAndRepeatsStayRepeats) {
  const Microseconds parted = TwoPartFrame(35000);
  const Microseconds short_frame = {3500, 3500, 430};
  const PartedTrain cases[] = {
      {"two-part air-conditioner frame", parted, {{0, kTwoParts, {{kFirstPartDurations + 1, 64}}}}},
      {"two-part frame after a 10 ms pause",
       TwoPartFrame(10000),
       {{0, kTwoParts, {{kFirstPartDurations + 1, 64}}}}},
      {"two-part frame sent twice",
       testing::Joined({parted, parted}, 90000),
       {{0, kTwoParts, {{kFirstPartDurations + 1, 64}}},
        {kTwoParts + 1, kTwoParts, {{kTwoParts + 1 + kFirstPartDurations + 1, 64}}}}},
      {"parts as far apart as the repeats",
       testing::Joined({parted, parted}, 35000),
       {{0, kFirstPartDurations, {}},
        {kFirstPartDurations + 1, kSecondPartDurations, {}},
        {kTwoParts + 1, kFirstPartDurations, {}},
        {kTwoParts + 1 + kFirstPartDurations + 1, kSecondPartDurations, {}}}},
      {"long frame sent twice",
       testing::Joined({testing::AcFrame(kFirstPart), testing::AcFrame(kFirstPart)}, 17000),
       {{0, kFirstPartDurations, {}}, {kFirstPartDurations + 1, kFirstPartDurations, {}}}},
      {"long frame and a short frame of another leader",
       testing::Joined({testing::AcFrame(kFirstPart), short_frame}, 20000),
       {{0, kFirstPartDurations, {}}, {kFirstPartDurations + 1, 3, {}}}},
      {"held NEC key",
       testing::Held("nec:0x48", 3, 40000),
       {{0, 67, {}}, {68, 67, {}}, {136, 67, {}}}},
      {"NEC frame and repeat frames",
       testing::Joined(
           {testing::Frame("nec:0x48"), testing::kNecRepeatFrame, testing::kNecRepeatFrame}, 40000),
       {{0, 67, {}}, {68, 3, {}}, {72, 3, {}}}},
      {"RC-5 repeats",
       testing::Joined({testing::Rc5Frame(0x1e, 0x01, true), testing::Rc5Frame(0x1e, 0x01, true),
                        testing::Rc5Frame(0x1e, 0x01, true)},
                       89000),
       {{0, 25, {}}, {26, 25, {}}, {52, 25, {}}}},
      {"Sony x3",
       testing::Held("sony12:0x10015", 3, 20000),
       {{0, 25, {}}, {26, 25, {}}, {52, 25, {}}}},
  };
  for (const PartedTrain& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FrameBits> frames = DecodeFrames(Decoded(c.train));
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(frames[f].first, c.frames[f].first);
      EXPECT_EQ(frames[f].count, c.frames[f].count);
      ASSERT_EQ(frames[f].later_parts.size(), c.frames[f].later_parts.size());
      for (std::size_t p = 0; p < frames[f].later_parts.size(); ++p) {
        EXPECT_EQ(frames[f].later_parts[p].first, c.frames[f].later_parts[p].first);
        EXPECT_EQ(frames[f].later_parts[p].bit, c.frames[f].later_parts[p].bit);
      }
      EXPECT_EQ(frames[f].bytes, PackBits(frames[f].bits));
    }
  }
}

// The parts' bits follow each other: the frame's bytes are both parts' bytes.
TEST(FrameDecoding, ATwoPartFrameReadsBothPartsBytes) {
  const std::vector<FrameBits> frames = DecodeFrames(Decoded(TwoPartFrame(35000)));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(HexOf(frames[0].bytes), "11 DA 27 00 02 00 00 54 11 DA 27 00 00 39");
  EXPECT_EQ(frames[0].bits.size(), 112u);
  EXPECT_EQ(frames[0].error, "");
  EXPECT_FALSE(frames[0].code);
}

TEST(FrameDecoding, RecordsWithoutAWholeFrame) {
  struct Case {
    const char* what;
    testing::Train train_ms;
    std::size_t frames;
    std::size_t first_count;
    bool error;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0, false},
      {"one mark", {0.56}, 1, 1, false},
      {"a frame and the space after it", {9.0, 4.5, 0.56, 0.56, 0.56, 45.0}, 1, 5, false},
      {"a zero space", {1.0, 0.0, 1.0, 1.0, 1.0}, 1, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIRTime record = testing::RecordOf(c.train_ms);
    testing::RecordingPrompter prompter;
    if (!c.train_ms.empty()) Decode(record, prompter);
    const std::vector<FrameBits> frames = DecodeFrames(record);
    ASSERT_EQ(frames.size(), c.frames);
    if (c.frames == 0) continue;
    EXPECT_EQ(frames[0].count, c.first_count);
    EXPECT_EQ(frames[0].error.empty(), !c.error) << frames[0].error;
  }
}

}  // namespace
}  // namespace tavik
