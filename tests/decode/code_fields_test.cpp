// Each protocol's fields unpacked from the kernel's scancode, and the lines
// that set them beside the names.
#include "decode/code_fields.h"

#include <gtest/gtest.h>

#include "decode/ir_encoder.h"

namespace tavik {
namespace {

TEST(CodeFields, EachProtocolsFieldsFromItsScancode) {
  struct Case {
    const char* code;
    const char* fields;
  };
  const Case cases[] = {
      {"nec:0x4408", "device 68, function 8"},
      {"necx:0x123456", "device 18, subdevice 52, function 86"},
      {"nec32:0x12345678", "device 52, subdevice 18, function 120, function2 86"},
      {"rc5:0x1e01", "system 30, command 1"},
      {"rc5:0x1f7f", "system 31, command 127"},
      {"rc5x_20:0x1e4121", "system 30, command 65, data 33"},
      {"rc5_sz:0x28c0", "system 99, command 0"},
      {"rc5_sz:0xfff", "system 63, command 63"},
      {"rc6_0:0x1234", "device 18, function 52"},
      {"rc6_6a_20:0x12345", "device 291, function 69"},
      {"rc6_6a_24:0xffffff", "device 65535, function 255"},
      {"rc6_6a_32:0x12345678", "oem 4660, device 86, function 120"},
      {"rc6_mce:0x800f0410", "device 4, function 16"},
      {"sony12:0x10015", "function 21, device 1"},
      {"sony15:0xff007f", "function 127, device 255"},
      {"sony20:0x1f1234", "function 52, device 31, subdevice 18"},
      {"jvc:0x1234", "device 18, function 52"},
      {"sanyo:0x1fffff", "device 8191, function 255"},
      {"sharp:0x1234", "device 18, function 52"},
      {"xbox_dvd:0xa0b", "function 2571"},
      {"rc-mm-32:0xffffffff", "data 4294967295"},
      {"xmp:0x1a2b3c4d", "subdevice 43, device 26, function 60, function2 77"},
      {"mcir2-kbd:0xab0102", "data 171, key 1, modifiers 2"},
      {"mcir2-mse:0x1fc0a0", "y 127, x 1, right 0, left 1, data 0"},
      {"kaseikyo:0x200280040f", "vendor 8194, device 128, subdevice 4, function 15"},
      {"kaseikyo_generic:0x5aaa1a5b31",
       "vendor 23210, device 1, subdevice 165, function 179, extension 1"},
      {"samsung36:0x2001704", "device 32, subdevice 1, extension 7, function 4"},
      {"lg28:0x88c05b", "device 136, function 49243"},
      {"proton:0x1234", "device 18, function 52"},
      {"mitsubishi:0x1234", "device 18, function 52"},
  };
  for (const Case& c : cases) {
    const ParsedCode parsed = ParseCode(c.code);
    ASSERT_TRUE(parsed.code) << c.code << ": " << parsed.error;
    EXPECT_EQ(FieldsText(*parsed.code), c.fields) << c.code;
  }
}

TEST(CodeFields, FieldsAsTheyAreShownMakeTheirCode) {
  struct Case {
    IrProtocol protocol;
    const char* fields;
    const char* code;
  };
  const Case cases[] = {
      {IrProtocol::kNec, "device 68, function 8", "nec:0x4408"},
      {IrProtocol::kNec, " function 0x08 ,device 68 ", "nec:0x4408"},
      {IrProtocol::kRc5Sz, "system 99, command 0", "rc5_sz:0x28c0"},  // bit 13 is the system's top
      {IrProtocol::kRc6Mce, "device 4, function 16", "rc6_mce:0x800f0410"},
      {IrProtocol::kSony20, "function 52, device 31, subdevice 18", "sony20:0x1f1234"},
      {IrProtocol::kKaseikyo, "vendor 8194, device 128, subdevice 0, function 61",
       "kaseikyo:0x200280003d"},
      {IrProtocol::kKaseikyoGeneric,
       "vendor 23210, device 1, subdevice 165, function 179, extension 1",
       "kaseikyo_generic:0x5aaa1a5b31"},
      {IrProtocol::kRcMm12, "data 4095", "rc-mm-12:0xfff"},
  };
  for (const Case& c : cases) {
    const ParsedCode parsed = CodeOfFields(c.protocol, c.fields);
    ASSERT_TRUE(parsed.code) << c.fields << ": " << parsed.error;
    EXPECT_EQ(CodeText(*parsed.code), c.code) << c.fields;
  }
}

TEST(CodeFields, EveryProtocolsFieldsPackBackIntoTheirScancode) {
  for (std::size_t k = 0; k < kIrProtocolCount; ++k) {
    const auto protocol = static_cast<IrProtocol>(k);
    for (const std::uint64_t scancode :
         {std::uint64_t{0}, std::uint64_t{0x5a5a5a5a5a}, ScancodeMask(protocol)}) {
      const IrCode code{protocol, scancode & ScancodeMask(protocol)};
      const ParsedCode back = CodeOfFields(protocol, FieldsText(code));
      ASSERT_TRUE(back.code) << CodeText(code) << ": " << back.error;
      EXPECT_EQ(FieldsText(*back.code), FieldsText(code)) << CodeText(code);
      // Only the MCE remote's fixed bits and toggle lie outside its fields.
      if (protocol != IrProtocol::kRc6Mce) EXPECT_EQ(back.code->scancode, code.scancode);
    }
  }
}

TEST(CodeFields, FieldsThatMakeNoCodeAreRefusedWithTheReason) {
  struct Refused {
    IrProtocol protocol;
    const char* fields;
    const char* error;
  };
  const Refused cases[] = {
      {IrProtocol::kNec, " ",
       "no fields: write nec's fields and their values, such as device 4, function 8"},
      {IrProtocol::kNec, "device 68", "the function is missing: nec's fields are device, function"},
      {IrProtocol::kNec, "device 68, function 8, device 1", "device is given twice"},
      {IrProtocol::kNec, "system 1, function 8",
       "\"system\" is no field of nec: its fields are device, function"},
      {IrProtocol::kNec, "device 256, function 8",
       "device 256: nec's device holds 8 bits, 255 at most"},
      {IrProtocol::kNec, "device 12a, function 8",
       "\"12a\" is no value of device: write a number, such as 8"},
      {IrProtocol::kNec, "device -1, function 8",
       "\"-1\" is no value of device: write a number, such as 8"},
      {IrProtocol::kNec, "device, function 8",
       "\"device\" is no field: write its name and value, such as device 4, function 8"},
      {IrProtocol::kNec, "device 4,, function 8",
       "\"\" is no field: write its name and value, such as device 4, function 8"},
      {IrProtocol::kRc5Sz, "system 128, command 0",
       "system 128: rc5_sz's system holds 7 bits, 127 at most"},
      {IrProtocol::kMcir2Mse, "y 1, x 1, right 2, left 0, data 0",
       "right 2: mcir2-mse's right holds 1 bit, 1 at most"},
  };
  for (const Refused& c : cases) {
    const ParsedCode parsed = CodeOfFields(c.protocol, c.fields);
    EXPECT_FALSE(parsed.code) << c.fields;
    EXPECT_EQ(parsed.error, c.error) << c.fields;
  }
}

TEST(CodeFields, EveryRunOnALineWithItsFieldsAndRepeatsWithout) {
  IrCode repeat{IrProtocol::kNec, 0, true};
  const std::vector<IrCode> codes = {
      {IrProtocol::kNec, 0x4408}, {IrProtocol::kNec, 0x4408}, repeat, {IrProtocol::kRc5, 0x1e01}};
  EXPECT_EQ(CodesDetails(codes),
            "nec:0x4408 x2: device 68, function 8\nnec repeat\nrc5:0x1e01: system 30, command 1");
  EXPECT_EQ(CodeFields(repeat).size(), 0u);
  EXPECT_EQ(CodesDetails({}), "");
}

}  // namespace
}  // namespace tavik
