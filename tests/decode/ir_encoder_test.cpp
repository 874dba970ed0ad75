// The encoder: every protocol's trains, edge values included, name back to
// the code they were made from, as sent and through a receiver's distortion;
// codes that are none are refused with the reason. The durations themselves
// are checked against ir-ctl in linux_ir_peer_test.cpp.
#include "decode/ir_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/encoded_codes.h"
#include "decode/protocol_recogniser.h"
#include "support/receiver_distortion.h"

namespace tavik {
namespace {

using testing::Sent;

constexpr int kSmallJitterUs = 20;

std::vector<std::string> Named(const std::vector<std::int32_t>& train) {
  std::vector<std::string> texts;
  for (const IrCode& code : RecogniseCodes(train)) texts.push_back(CodeText(code));
  return texts;
}

std::string Listed(const std::vector<std::int32_t>& train) {
  std::string text;
  for (const std::int32_t us : train) text += std::to_string(us) + ' ';
  return text;
}

TEST(IrEncoder, EveryProtocolNamesBackThroughAReceiversDistortion) {
  unsigned seed = 1;
  for (const Sent& trip : testing::EncodedCodes()) {
    const ParsedCode parsed = ParseCode(trip.code);
    ASSERT_TRUE(parsed.code) << trip.code << ": " << parsed.error;
    const std::vector<std::int32_t> train = EncodeTrain(*parsed.code, 2);
    const std::vector<std::string> expected(3, trip.named);
    for (const testing::Distortion& how : testing::kDistortions) {
      // RC-MM's values lie 167 µs apart and XMP's 136 µs: edges jittered by
      // 40 µs or more move a period by up to twice that, past half the step
      // (RC-MM has no check bits to catch it; the kernel's decoders read such
      // frames wrong as well).
      const bool close_values = (parsed.code->protocol >= IrProtocol::kRcMm12 &&
                                 parsed.code->protocol <= IrProtocol::kRcMm32) ||
                                parsed.code->protocol == IrProtocol::kXmp;
      if (close_values && how.jitter > kSmallJitterUs) continue;
      const std::vector<std::int32_t> received = testing::Distorted(train, how, ++seed);
      EXPECT_EQ(Named(received), expected)
          << trip.code << ", " << how.what << ": " << Listed(received);
    }
  }
}

TEST(IrEncoder, RcMmAndXmpNameBackThroughASmallJitter) {
  unsigned seed = 100;
  for (const char* text : {"rc-mm-12:0x5a3", "rc-mm-24:0xffffff", "rc-mm-32:0x12345678",
                           "xmp:0x1a2b3c4d", "xmp:0xffffffff"}) {
    const std::vector<std::int32_t> train = EncodeTrain(*ParseCode(text).code, 2);
    for (const testing::Distortion how :
         {testing::Distortion{"small jitter", 1.0, 80, kSmallJitterUs},
          testing::Distortion{"slow, stretched, small jitter", 0.92, 150, kSmallJitterUs},
          testing::Distortion{"fast, stretched, small jitter", 1.08, 150, kSmallJitterUs}}) {
      for (int run = 0; run < 20; ++run) {
        const std::vector<std::int32_t> received = testing::Distorted(train, how, ++seed);
        EXPECT_EQ(Named(received), std::vector<std::string>(3, text))
            << how.what << ": " << Listed(received);
      }
    }
  }
}

TEST(IrEncoder, CommunityNamesAreTheKernelsProtocolsNamedBeside) {
  struct Other {
    const char* code;
    IrProtocol protocol;
    const char* summary;
    const char* keymap;
  };
  const Other others[] = {
      {"rca:0xa0b", IrProtocol::kXboxDvd, "xbox_dvd:0xa0b (rca) x2", "xbox_dvd"},
      {"nec42:0x1abc5a", IrProtocol::kSanyo, "sanyo:0x1abc5a (nec42) x2", "sanyo"},
      {"nec:0x4408", IrProtocol::kNec, "nec:0x4408 x2", "nec"},
  };
  for (const Other& o : others) {
    const ParsedCode parsed = ParseCode(o.code);
    ASSERT_TRUE(parsed.code) << parsed.error;
    EXPECT_EQ(parsed.code->protocol, o.protocol) << o.code;
    EXPECT_EQ(CodesSummary(RecogniseCodes(EncodeTrain(*parsed.code, 1))), o.summary);
    // A keymap keeps the kernel's name.
    EXPECT_EQ(KeymapProtocolName(parsed.code->protocol), o.keymap) << o.code;
  }
}

TEST(IrEncoder, ATrainIsTheFrameAndItsRepeatsAGapApart) {
  const IrCode code = *ParseCode("jvc:0x1234").code;
  const std::vector<std::int32_t> frame = EncodeFrame(code);
  ASSERT_EQ(frame.size() % 2, 1u);  // mark first and last
  EXPECT_EQ(EncodeTrain(code, 0), frame);
  std::vector<std::int32_t> twice = frame;
  twice.push_back(kEncodedGapUs);
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(EncodeTrain(code, 1), twice);
}

TEST(IrEncoder, CodesThatAreNoneAreRefusedWithTheReason) {
  struct Refused {
    const char* text;
    const char* error;
  };
  const Refused cases[] = {
      {"nec", "\"nec\" is no code: write it as protocol:scancode, such as nec:0x4408"},
      {"foo:0x1", "\"foo\" is no protocol this program knows"},
      {"nec:", "\"\" is no scancode: write a number, such as 0x4408"},
      {"nec:0x", "\"0x\" is no scancode: write a number, such as 0x4408"},
      {"nec:12a", "\"12a\" is no scancode: write a number, such as 0x4408"},
      {"nec:0x10000000000000000",
       "\"0x10000000000000000\" is no scancode: write a number, such as 0x4408"},
      {"nec:0x1ffffffff", "nec:0x1ffffffff: nec carries only the scancode bits 0xffff"},
      {"nec:0x14408", "nec:0x14408: nec carries only the scancode bits 0xffff"},
      {"rc5:0x80", "rc5:0x80: rc5 carries only the scancode bits 0x1f7f"},
      {"rc6_mce:0x12345678", "rc6_mce:0x12345678: an rc6_mce scancode begins with 0x800f"},
      {"kaseikyo:0x10000000000",
       "kaseikyo:0x10000000000: kaseikyo carries only the scancode bits 0xffffffffff"},
      {"samsung36:0x10000000",
       "samsung36:0x10000000: samsung36 carries only the scancode bits 0xfffffff"},
      {"lg28:0x1000000", "lg28:0x1000000: lg28 carries only the scancode bits 0xffffff"},
  };
  for (const Refused& c : cases) {
    const ParsedCode parsed = ParseCode(c.text);
    EXPECT_FALSE(parsed.code) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
  EXPECT_EQ(ParseCode("nec:17416").code->scancode, 0x4408u);
  EXPECT_EQ(ParseCode("NEC:0X4408").error, "\"NEC\" is no protocol this program knows");
}

}  // namespace
}  // namespace tavik
