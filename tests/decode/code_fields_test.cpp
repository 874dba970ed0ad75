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
