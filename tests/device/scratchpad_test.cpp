// "Get temperature" and "Get ROM data" replies turned into log lines.
#include "device/scratchpad.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/crc8.h"

namespace tavik {
namespace {

using Lines = std::vector<std::string>;

// A twelve-byte reply with a correct CRC over the first eight bytes.
std::vector<std::uint8_t> Scratchpad(std::uint8_t low, std::uint8_t high,
                                     std::uint8_t read_error = 0) {
  // Bytes 0 and 1 are the temperature's low and high bytes, 0x4B and 0x46 come back as "User TH:
  // 75 User TL: 70", and 0x7F is the config byte, printed "01111111".
  std::vector<std::uint8_t> bytes = {low, high, 0x4B, 0x46, 0x7F, 0xFF, 0x0C, 0x10};
  // The CRC goes in byte 8, followed by the read-error flag in byte 9 and two zero bytes, for
  // twelve in all.
  bytes.push_back(Crc8(bytes));
  bytes.push_back(read_error);
  bytes.push_back(0x00);
  bytes.push_back(0x00);
  return bytes;
}

// The value is the 16-bit high:low pair as a signed count of sixteenths, rounded half away from
// zero to two places. For example, 0x0550 = 1360/16 = 85.00, 0xFF5E = -162/16 = -10.125 gives
// "-10.13", and 0x0FFF = 4095/16 = 255.9375 gives "255.94".
TEST(TemperatureLine, SignRuleAndRounding) {
  struct Case {
    std::uint8_t high, low;
    const char* degrees;
  };
  const Case cases[] = {
      {0x05, 0x50, "85.00"},  {0xFF, 0xF8, "-0.50"},  {0xFE, 0x68, "-25.50"},
      {0xFC, 0x90, "-55.00"}, {0xFF, 0x5E, "-10.13"}, {0x01, 0x52, "21.13"},
      {0x00, 0x00, "0.00"},   {0x01, 0x5A, "21.63"},  {0x07, 0xD0, "125.00"},
      {0x0F, 0xFF, "255.94"}, {0xFF, 0xFF, "-0.06"},  {0x00, 0x01, "0.06"},
  };
  for (const Case& c : cases) {
    // The degree sign is written as its UTF-8 bytes C2 B0, and "C" is a separate literal so it is
    // not read as another hex digit of the escape. On a failure the pair is printed in hex.
    EXPECT_EQ(TemperatureLine(c.low, c.high), std::string("Temperature: ") + c.degrees +
                                                  " \xC2\xB0"
                                                  "C")
        << std::hex << int(c.high) << " " << int(c.low);
  }
}

// Byte 8 (0x1C) is the matching CRC for these eight bytes, so there is no error line and the
// output opens with the empty line.
TEST(Scratchpad, SampleFromTheSensor) {
  const std::vector<std::uint8_t> reply = {0x50, 0x05, 0x4B, 0x46, 0x7F, 0xFF,
                                           0x0C, 0x10, 0x1C, 0x00, 0x00, 0x00};
  EXPECT_EQ(DecodeScratchpad(reply), (Lines{"",
                                            "Temperature: 85.00 \xC2\xB0"
                                            "C",
                                            "Config byte: 01111111", "User TH: 75 User TL: 70"}));
}

// 0xFF and 0x80 must print as 255 and 128, not as negative numbers. The resize pads with zeros,
// which keeps the read-error flag clear.
TEST(Scratchpad, UserBytesPrintUnsigned) {
  std::vector<std::uint8_t> reply = {0x00, 0x00, 0xFF, 0x80, 0x1F, 0, 0, 0};
  reply.push_back(Crc8(reply));
  reply.resize(12, 0);
  const Lines lines = DecodeScratchpad(reply);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Config byte: 00011111");
  EXPECT_EQ(lines[3], "User TH: 255 User TL: 128");
}

// Flipping one bit of the CRC is enough, and the error line goes between the empty line and the
// temperature.
TEST(Scratchpad, WrongCrcIsAddedJustBeforeTheTemperature) {
  std::vector<std::uint8_t> reply = Scratchpad(0x52, 0x01);
  reply[8] ^= 0x01;
  EXPECT_EQ(DecodeScratchpad(reply), (Lines{"", "CRC Error!",
                                            "Temperature: 21.13 \xC2\xB0"
                                            "C",
                                            "Config byte: 01111111", "User TH: 75 User TL: 70"}));
}

// Both a low and a high nonzero flag count as a read error, and that one line takes the place of
// the empty line, the CRC check and the temperature.
TEST(Scratchpad, ReadErrorReplacesTheTemperatureWithoutEmptyLineOrCrc) {
  for (std::uint8_t flag : {0x01, 0xFF}) {
    std::vector<std::uint8_t> reply = Scratchpad(0x50, 0x05, flag);
    reply[8] ^= 0xFF;  // a wrong CRC is not even looked at
    EXPECT_EQ(DecodeScratchpad(reply), (Lines{"Temperature read error!", "Config byte: 01111111",
                                              "User TH: 75 User TL: 70"}));
  }
}

// Every length from 0 to 11 gives no lines. Bytes 10 and 11, and anything past byte 11, do not
// change the result; 0xFE68 = -408/16 = -25.50.
TEST(Scratchpad, ShortRepliesAreIgnoredLongerOnesUseTheirFirstBytes) {
  const std::vector<std::uint8_t> full = Scratchpad(0x68, 0xFE);
  for (std::size_t length = 0; length < 12; ++length) {
    EXPECT_TRUE(DecodeScratchpad(std::span(full).first(length)).empty()) << length;
  }
  std::vector<std::uint8_t> longer = full;
  longer.push_back(0xAB);
  longer[10] = 0x99;
  longer[11] = 0x98;
  EXPECT_EQ(DecodeScratchpad(longer), DecodeScratchpad(full));
  EXPECT_EQ(DecodeScratchpad(full)[1],
            "Temperature: -25.50 \xC2\xB0"
            "C");
}

// A matching CRC in byte 7 over bytes 0 to 6 gives no lines, and changing either a data byte or
// the CRC gives one error line.
TEST(RomReply, CrcOfTheFirstSevenBytes) {
  std::vector<std::uint8_t> rom = {0x28, 0xA2, 0xD9, 0x84, 0x00, 0x00,
                                   0x05, 0x69, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(DecodeRomReply(rom), Lines{});
  rom.push_back(0x12);  // longer replies are judged too
  EXPECT_EQ(DecodeRomReply(rom), Lines{});
  rom[7] = 0x68;
  EXPECT_EQ(DecodeRomReply(rom), Lines{"CRC Error!"});
  rom[7] = 0x69;
  rom[3] = 0x85;
  EXPECT_EQ(DecodeRomReply(rom), Lines{"CRC Error!"});
  rom[3] = 0x84;
  rom[7] = 0x68;
  // Eleven bytes are too short to be judged at all, even though the CRC is wrong.
  rom.resize(11);
  EXPECT_EQ(DecodeRomReply(rom), Lines{});
}

TEST(SetConfiguration, FrameHoldsUserBytesAndConfig) {
  // The explicit length of 4 keeps the embedded zero bytes, which would otherwise end the literal:
  // 0x0B, TH 0, TL 0 and config 0x7F.
  EXPECT_EQ(SetConfigurationFrame(), std::string("\x0B\x00\x00\x7F", 4));
}

}  // namespace
}  // namespace tavik
