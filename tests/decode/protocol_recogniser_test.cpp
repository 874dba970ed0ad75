// The protocol recogniser on trains built here: repeat frames and their
// names, headerless JVC repeats, the runs of equal frames, and trains of
// protocols it does not know or of no protocol at all, which get no name.
// Every protocol against the Linux tools' own encoder: linux_ir_peer_test.cpp.
#include "decode/protocol_recogniser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "decode/ir_encoder.h"
#include "decode/named_codes.h"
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

std::vector<std::size_t> Starts(const Train& train_ms) {
  std::vector<std::size_t> starts;
  for (const IrCode& code : RecogniseCodes(RecordOf(train_ms))) starts.push_back(code.start);
  return starts;
}

// 9.00 / 2.25, one mark: a NEC remote's key still held.
const Train kNecRepeat = {9.00, 2.25, 0.56};

// Bytes 00 FF 48 B7 sent LSB first, as the test decoder's trains hold them.
constexpr const char* kNecBits = "00000000111111110001001011101101";

Train JvcBits() {
  return Join({Bits("0100100000101100", 0.53, 0.53, 1.58), {0.53}});
}

TEST(ProtocolRecogniser, RepeatFramesFollowTheirFrameAndCountAsARun) {
  const Train train = Join({NecLikeFrame(), {40.0}, kNecRepeat, {96.0}, kNecRepeat});
  EXPECT_EQ(Named(train), (std::vector<std::string>{"nec:0x48", "nec repeat", "nec repeat"}));
  EXPECT_EQ(Starts(train), (std::vector<std::size_t>{0, 68, 72}));
  EXPECT_EQ(CodesSummary(RecogniseCodes(RecordOf(train))), "nec:0x48, nec repeat x2");
  // A repeat names the form of the frame before; alone, or after a frame
  // that was not recognised, it is not named: noise too has three such durations.
  const Train extended =
      Join({{9.00, 4.50}, Bits("00000111000001110001001011101101", 0.56, 0.56, 1.69), {0.56}});
  EXPECT_EQ(Named(Join({extended, {40.0}, kNecRepeat})),
            (std::vector<std::string>{"necx:0xe0e048", "necx repeat"}));
  EXPECT_EQ(Named(kNecRepeat), std::vector<std::string>());
  const Train cut(extended.begin(), extended.begin() + 41);
  EXPECT_EQ(Named(Join({cut, {40.0}, kNecRepeat})), std::vector<std::string>());
}

TEST(ProtocolRecogniser, SamsungsShortLeaderIsTheNecFamily) {
  const Train samsung =
      Join({{4.50, 4.50}, Bits("00000111000001110001001011101101", 0.56, 0.56, 1.69), {0.56}});
  EXPECT_EQ(Named(Join({samsung, {47.0}, samsung})),
            (std::vector<std::string>{"necx:0xe0e048", "necx:0xe0e048"}));
}

TEST(ProtocolRecogniser, JvcRepeatsWithoutLeaderOnlyAfterAJvcFrame) {
  const Train headerless = JvcBits();
  const Train train = Join({{8.40, 4.20}, headerless, {22.0}, headerless, {22.0}, headerless});
  EXPECT_EQ(CodesSummary(RecogniseCodes(RecordOf(train))), "jvc:0x1234 x3");
  EXPECT_EQ(Named(headerless), std::vector<std::string>());
  EXPECT_EQ(Named(Join({NecLikeFrame(), {40.0}, headerless})),
            std::vector<std::string>{"nec:0x48"});
}

TEST(ProtocolRecogniser, SharpAtItsOwnTimingAsAtTheKernelEncoders) {
  // Address 0x12 and command 0x34 LSB first, expansion 1 and check 0; then the
  // echo 40 ms later with the command and both bits inverted.
  const auto sharp = [](double zero, double one) {
    return Join({Bits("010010010110010", 0.32, zero, one),
                 {0.32, 40.0},
                 Bits("010011101001101", 0.32, zero, one),
                 {0.32}});
  };
  EXPECT_EQ(Named(sharp(0.68, 1.68)), std::vector<std::string>{"sharp:0x1234"});
  EXPECT_EQ(Named(sharp(1.00, 2.00)), std::vector<std::string>{"sharp:0x1234"});
  // The echo alone, or a first half whose echo does not invert the command, is no frame.
  const Train half = Join({Bits("010010010110010", 0.32, 0.68, 1.68), {0.32}});
  EXPECT_EQ(Named(Join({half, {40.0}, half})), std::vector<std::string>());
}

// Trains of other protocols, and of none, are not named.
TEST(ProtocolRecogniser, UnknownTrainsAreNotNamed) {
  // Samsung 36-bit's shape, but its last 20 bits hold no function and complement.
  const Train samsung36 = Join({{4.50, 4.50},
                                Bits("0000011100000111", 0.56, 0.56, 1.69),
                                {0.56, 4.50},
                                Bits("00010010111011010000", 0.56, 0.56, 1.69),
                                {0.56}});
  const Train nec_33_bits =
      Join({{9.00, 4.50}, Bits(std::string(kNecBits) + "1", 0.56, 0.56, 1.69), {0.56}});
  const Train nec_long_space = Join({{9.00, 4.50},
                                     Bits("0000000011111111", 0.56, 0.56, 1.69),
                                     {0.56, 3.00},
                                     Bits("0001001011101101", 0.56, 0.56, 1.69),
                                     {0.56}});
  // The decoder's third framing shape: a long leader mark, then space and mark pairs.
  const Train proto3 = Join({{3.00}, Bits("10110001", 0.50, 0.50, 1.00)});
  for (const Train& train : {samsung36, nec_33_bits, nec_long_space, proto3}) {
    const Train twice = Join({train, {40.0}, train});
    EXPECT_EQ(Named(twice), std::vector<std::string>()) << testing::DurationsText(twice);
  }
}

TEST(ProtocolRecogniser, RcMmValuesAreTheirSpacesAfterAShortMark) {
  // Values 1, 2, 3, 0, 1, 2, MSB first: 0x6c6.
  const Train rc_mm = {0.42, 0.28, 0.17, 0.44, 0.17, 0.61, 0.17, 0.78,
                       0.17, 0.28, 0.17, 0.44, 0.17, 0.61, 0.17};
  EXPECT_EQ(Named(Join({rc_mm, {40.0}, rc_mm})),
            (std::vector<std::string>{"rc-mm-12:0x6c6", "rc-mm-12:0x6c6"}));
  // Seven or eight values are no RC-MM frame, nor is a space longer than any value's.
  const Train seven = Join({rc_mm, {0.28, 0.17}});
  const Train eight = Join({seven, {0.44, 0.17}});
  Train too_long = rc_mm;
  too_long[5] = 0.95;
  for (const Train& train : {seven, eight, too_long}) {
    EXPECT_EQ(Named(train), std::vector<std::string>()) << testing::DurationsText(train);
  }
}

TEST(ProtocolRecogniser, RcaAtItsOwnTimingIsTheKernelsXboxDvd) {
  // RCA's 460 µs unit: device 5 and function 0xf4 MSB first, then both inverted,
  // whose last 12 bits are the kernel's scancode.
  const Train rca =
      Join({{3.68, 3.68}, Bits("010111110100101000001011", 0.46, 0.92, 1.84), {0.46}});
  EXPECT_EQ(Named(Join({rca, {7.36}, rca})),
            (std::vector<std::string>{"xbox_dvd:0xa0b", "xbox_dvd:0xa0b"}));
  EXPECT_EQ(CodesSummary(RecogniseCodes(RecordOf(Join({rca, {7.36}, rca})))),
            "xbox_dvd:0xa0b (rca) x2");
  Train wrong_complement = rca;
  wrong_complement[2 + 2 * 23 + 1] = 0.92;  // the complement's last bit 1 made 0
  EXPECT_EQ(Named(wrong_complement), std::vector<std::string>());
}

TEST(ProtocolRecogniser, Samsung36IsNamedWhenItsHalvesAndComplementHold) {
  // Device 0x20, subdevice 0; extension 7, function 4 and its complement.
  const auto samsung36 = [](double between, const char* second) {
    return Join({{4.50, 4.50},
                 Bits("0000010000000000", 0.50, 0.50, 1.50),
                 {0.50, between},
                 Bits(second, 0.50, 0.50, 1.50),
                 {0.50}});
  };
  const Train good = samsung36(4.50, "11100010000011011111");
  EXPECT_EQ(Named(Join({good, {59.0}, good})),
            (std::vector<std::string>{"samsung36:0x2000704", "samsung36:0x2000704"}));
  struct Bad {
    const char* what;
    Train train;
  };
  const Bad bad[] = {
      {"complement's last bit wrong", samsung36(4.50, "11100010000011011110")},
      {"halves 9 ms apart", samsung36(9.00, "11100010000011011111")},
      {"halves 2.5 ms apart", samsung36(2.50, "11100010000011011111")},
      {"second half a bit short", samsung36(4.50, "1110001000001101111")},
      {"first half alone",
       Join({{4.50, 4.50}, Bits("0000010000000000", 0.50, 0.50, 1.50), {0.50}})},
  };
  for (const Bad& b : bad) EXPECT_EQ(Named(b.train), std::vector<std::string>()) << b.what;
}

TEST(ProtocolRecogniser, Lg28IsNamedWhenItsNibbleSumHolds) {
  // Device 0x88, function 0xc05b and the sum of its nibbles, 0xc, MSB first.
  const auto lg = [](const std::string& bits) {
    return Join({{9.00, 4.20}, Bits(bits, 0.50, 0.55, 1.50), {0.50}});
  };
  const std::string good = "1000100011000000010110111100";
  EXPECT_EQ(Named(Join({lg(good), {60.0}, lg(good)})),
            (std::vector<std::string>{"lg28:0x88c05b", "lg28:0x88c05b"}));
  struct Bad {
    const char* what;
    std::string bits;
  };
  const Bad bad[] = {
      {"sum's last bit wrong", "1000100011000000010110111101"},
      {"function's bit wrong", "1000100011000000010110011100"},
      {"a bit short", "100010001100000001011011110"},
      {"a bit long", "10001000110000000101101111000"},
  };
  for (const Bad& b : bad) EXPECT_EQ(Named(lg(b.bits)), std::vector<std::string>()) << b.what;
}

TEST(ProtocolRecogniser, ProtonIsNamedWhenItsHalvesStandApartAsTheyShould) {
  // Device 0x12 and function 0x34, each LSB first, 4 ms apart.
  const auto proton = [](double leader_mark, double between, const char* device) {
    return Join({{leader_mark, 4.00},
                 Bits(device, 0.50, 0.50, 1.50),
                 {0.50, between},
                 Bits("00101100", 0.50, 0.50, 1.50),
                 {0.50}});
  };
  const Train good = proton(8.00, 4.00, "01001000");
  EXPECT_EQ(Named(Join({good, {40.0}, good})),
            (std::vector<std::string>{"proton:0x1234", "proton:0x1234"}));
  struct Bad {
    const char* what;
    Train train;
  };
  const Bad bad[] = {
      {"halves 8 ms apart", proton(8.00, 8.00, "01001000")},
      {"halves 2 ms apart", proton(8.00, 2.00, "01001000")},
      {"device a bit short", proton(8.00, 4.00, "0100100")},
      {"a leader of 12 ms", proton(12.00, 4.00, "01001000")},
      {"first half alone", Join({{8.00, 4.00}, Bits("01001000", 0.50, 0.50, 1.50), {0.50}})},
  };
  for (const Bad& b : bad) EXPECT_EQ(Named(b.train), std::vector<std::string>()) << b.what;
}

TEST(ProtocolRecogniser, MitsubishiIsNamedOnlyWhenAFrameRepeatsIt) {
  // Device 0x12 and function 0x34 LSB first, without leader.
  const auto mitsubishi = [](const char* bits) {
    return Join({Bits(bits, 0.30, 0.90, 2.10), {0.30}});
  };
  const Train frame = mitsubishi("0100100000101100");
  const Train other = mitsubishi("0100100000101101");
  EXPECT_EQ(
      Named(Join({frame, {24.0}, frame, {24.0}, frame})),
      (std::vector<std::string>{"mitsubishi:0x1234", "mitsubishi:0x1234", "mitsubishi:0x1234"}));
  struct Bad {
    const char* what;
    Train train;
  };
  const Bad bad[] = {
      {"one frame alone", frame},
      {"two frames of different bits", Join({frame, {24.0}, other})},
      {"repeats of a JVC frame without its leader", Join({JvcBits(), {22.0}, JvcBits()})},
      {"the same, their marks shortened", Join({Bits("0100100000101100", 0.48, 0.58, 1.63),
                                                {0.48},
                                                {22.0},
                                                Bits("0100100000101100", 0.48, 0.58, 1.63),
                                                {0.48}})},
      {"15 bits twice",
       Join({mitsubishi("010010000010110"), {24.0}, mitsubishi("010010000010110")})},
  };
  for (const Bad& b : bad) EXPECT_EQ(Named(b.train), std::vector<std::string>()) << b.what;
}

TEST(ProtocolRecogniser, KaseikyoIsNamedWithItsVendorWhenItsCheckByteHolds) {
  // Panasonic's vendor 0x2002, device 0x80, subdevice 0, function 0x3d and their exclusive or.
  const Train kaseikyo =
      Join({{3.46, 1.73},
            Bits("010000000000010000000001000000001011110010111101", 0.43, 0.43, 1.30),
            {0.43}});
  EXPECT_EQ(Named(Join({kaseikyo, {74.0}, kaseikyo})),
            (std::vector<std::string>{"kaseikyo:0x200280003d", "kaseikyo:0x200280003d"}));
  Train wrong_check = kaseikyo;
  wrong_check[2 + 2 * 47 + 1] = 0.43;  // the check byte's last bit 1 made 0
  EXPECT_EQ(Named(wrong_check), std::vector<std::string>());
}

// XMP's sixteen nibbles as sent: a 210 µs mark before each nibble's space,
// 760 µs and 136 µs a unit, the halves 13.8 ms apart, and a last mark.
std::vector<std::int32_t> Xmp(const std::vector<int>& nibbles) {
  std::vector<std::int32_t> train;
  for (std::size_t k = 0; k < nibbles.size(); ++k) {
    if (k == 8) train.insert(train.end(), {210, 13800});
    train.insert(train.end(), {210, 760 + 136 * nibbles[k]});
  }
  train.push_back(210);
  return train;
}

// The nibbles with each half's check nibble (the second) set so that the
// half adds up to a multiple of 16.
std::vector<int> Checked(std::vector<int> nibbles) {
  for (const std::size_t half : {0u, 8u}) {
    nibbles[half + 1] = 0;
    int sum = 0;
    for (std::size_t k = half; k < half + 8; ++k) sum += nibbles[k];
    nibbles[half + 1] = (16 - sum % 16) % 16;
  }
  return nibbles;
}

std::vector<std::string> NamedUs(const std::vector<std::int32_t>& train) {
  std::vector<std::string> texts;
  for (const IrCode& code : RecogniseCodes(train)) texts.push_back(CodeText(code));
  return texts;
}

TEST(ProtocolRecogniser, KaseikyosGenericFormNeedsBothItsCheckNibbles) {
  // Sharp's vendor 0x5aaa, device 1, subdevice 0xa5, function 0xb3, extension 1:
  // bits 16-19 the exclusive or of the vendor's nibbles (15), 44-47 that of the rest (7).
  const std::vector<std::int32_t> sent =
      EncodeFrame(*ParseCode("kaseikyo_generic:0x5aaa1a5b31").code);
  EXPECT_EQ(NamedUs(sent), std::vector<std::string>{"kaseikyo_generic:0x5aaa1a5b31"});
  struct Flipped {
    int bit;
    const char* what;
  };
  const Flipped flips[] = {
      {16, "the vendor's check nibble"},
      {19, "the vendor's check nibble"},
      {44, "the check nibble"},
      {47, "the check nibble"},
      {40, "the extension, its check nibble left"},
      {8, "the vendor, its check nibble left"},
  };
  for (const Flipped& f : flips) {
    std::vector<std::int32_t> wrong = sent;
    std::int32_t& space = wrong[2 + 2 * f.bit + 1];
    space = space == 432 ? 1296 : 432;
    EXPECT_EQ(NamedUs(wrong), std::vector<std::string>()) << "bit " << f.bit << ", " << f.what;
  }
}

TEST(ProtocolRecogniser, XmpIsNamedWhenItsChecksHoldAndRepeatsWithItsToggle) {
  // Subdevice 0x2b, OEM 0x44, device 0x1a; toggle 0, function bytes 0x3c 0x4d;
  // each half's nibbles add up to a multiple of 16.
  const std::vector<int> first = {2, 1, 11, 15, 4, 4, 1, 10, 2, 3, 0, 11, 3, 12, 4, 13};
  ASSERT_EQ(Checked(first), first);
  std::vector<int> held = first;
  held[10] = 8;  // the toggle of a key held
  held = Checked(held);
  std::vector<std::int32_t> train = Xmp(first);
  for (const auto& frame : {Xmp(held), Xmp(held)}) {
    train.push_back(80000);
    train.insert(train.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(NamedUs(train),
            (std::vector<std::string>{"xmp:0x1a2b3c4d", "xmp repeat", "xmp repeat"}));
  struct Bad {
    const char* what;
    int nibble;
    int value;
    bool checked;  // the check nibbles set to hold again
  };
  const Bad bad[] = {
      {"first check nibble wrong", 1, 5, false},
      {"second check nibble wrong", 9, 4, false},
      {"fourth nibble not 15", 3, 14, true},
      {"subdevice's high nibbles differ", 8, 3, true},
      {"subdevice's low nibbles differ", 11, 10, true},
  };
  for (const Bad& b : bad) {
    std::vector<int> nibbles = first;
    nibbles[b.nibble] = b.value;
    if (b.checked) nibbles = Checked(nibbles);
    EXPECT_EQ(NamedUs(Xmp(nibbles)), std::vector<std::string>()) << b.what;
  }
  std::vector<std::int32_t> halves_close = Xmp(first);
  halves_close[17] = 6000;
  EXPECT_EQ(NamedUs(halves_close), std::vector<std::string>());
}

TEST(ProtocolRecogniser, Mcir2NeedsItsHeaderAndItsLength) {
  // An 8-half mark, then bits MSB first in halves of 333 µs, a 1 mark first.
  const auto mcir2 = [](std::uint64_t bits, int count) {
    std::vector<std::int32_t> train = {2667};
    bool mark = true;
    const auto half = [&](bool level) {
      if (level == mark) {
        train.back() += 333;
      } else {
        train.push_back(333);
        mark = level;
      }
    };
    for (int k = count - 1; k >= 0; --k) {
      const bool one = (bits >> k) & 1;
      half(one);
      half(!one);
    }
    if (!mark) train.pop_back();
    return train;
  };
  EXPECT_EQ(NamedUs(mcir2(std::uint64_t{4} << 32 | 0xab040102, 37)),
            std::vector<std::string>{"mcir2-kbd:0x40102"});
  EXPECT_EQ(NamedUs(mcir2(std::uint64_t{1} << 29 | 0x1fc0a0, 34)),
            std::vector<std::string>{"mcir2-mse:0x1fc0a0"});
  struct Bad {
    const char* what;
    std::uint64_t bits;
    int count;
  };
  const Bad bad[] = {
      {"keyboard header, mouse length", std::uint64_t{4} << 29 | 0x1fc0a0, 34},
      {"mouse header, keyboard length", std::uint64_t{1} << 32 | 0x40102, 37},
      {"another header", std::uint64_t{2} << 32 | 0x40102, 37},
      {"a bit short", std::uint64_t{4} << 31 | 0x40102, 36},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(NamedUs(mcir2(b.bits, b.count)), std::vector<std::string>()) << b.what;
  }
}

TEST(ProtocolRecogniser, NoiseIsNotNamed) {
  std::mt19937 random(19);
  std::uniform_real_distribution<double> duration(0.1, 12.0);
  Train noise(100000);
  for (double& ms : noise) ms = duration(random);
  EXPECT_EQ(RecogniseCodes(RecordOf(noise)).size(), 0u);
}

TEST(ProtocolRecogniser, DurationsNoReceiverGivesAreNeverAFrame) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kHuge = std::numeric_limits<double>::max();
  EXPECT_EQ(Named({}), std::vector<std::string>());
  // A huge space would only cut the frame; a mark of any of these spoils it.
  for (const double bad : {0.0, -0.56, kNan, kHuge, -kHuge}) {
    Train train = NecLikeFrame();
    for (std::size_t i = 0; i < train.size(); i += bad == kHuge ? 2 : 5) {
      Train spoilt = train;
      spoilt[i] = bad;
      EXPECT_EQ(Named(spoilt), std::vector<std::string>()) << bad << " at " << i;
    }
  }
  // Only the spoilt frame is lost.
  Train spoilt = NecLikeFrame();
  spoilt[10] = kNan;
  EXPECT_EQ(Named(Join({spoilt, {40.0}, NecLikeFrame()})), std::vector<std::string>{"nec:0x48"});
}

TEST(ProtocolRecogniser, CodeTextsInTheFormIrCtlTakes) {
  EXPECT_EQ(CodeText({IrProtocol::kRc6Mce, 0x800f0410}), "rc6_mce:0x800f0410");
  EXPECT_EQ(CodeText({IrProtocol::kRc5x20, 0}), "rc5x_20:0x0");
  EXPECT_EQ(CodeText({IrProtocol::kNec32, 0xffffffff}), "nec32:0xffffffff");
  IrCode repeat{IrProtocol::kNecX, 0x1234, true};
  EXPECT_EQ(CodeText(repeat), "necx repeat");
  const std::vector<IrCode> codes = {{IrProtocol::kSony12, 0x10015},
                                     {IrProtocol::kSony12, 0x10015},
                                     {IrProtocol::kSony15, 0x10015},
                                     {IrProtocol::kSony12, 0x10015},
                                     repeat,
                                     {IrProtocol::kNecX, 0x9999, true}};
  EXPECT_EQ(CodesSummary(codes),
            "sony12:0x10015 x2, sony15:0x10015, sony12:0x10015, necx repeat x2");
  EXPECT_EQ(CodesSummary({}), "");
}

}  // namespace
}  // namespace tavik
