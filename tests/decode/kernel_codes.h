// Codes of every protocol ir-ctl encodes, each with its lowest and highest
// scancode and one between, and the name the recogniser gives them back.
#pragma once

#include <vector>

namespace tavik::testing {

struct Sent {
  const char* code;          // as ir-ctl -S takes it
  const char* named = code;  // what the recogniser calls it, where it differs
};

// Every protocol, each with its lowest and highest scancode and one between.
inline const std::vector<Sent>& Codes() {
  static const std::vector<Sent> codes = {
      {"nec:0x0"},
      {"nec:0x1234"},
      {"nec:0xffff"},
      {"necx:0x0"},
      {"necx:0x123456"},
      {"necx:0xffffff"},
      {"nec32:0x0"},
      {"nec32:0x12345678"},
      {"nec32:0xffffffff"},
      {"rc5:0x0"},
      {"rc5:0x1e01"},
      {"rc5:0x1f7f"},
      {"rc5x_20:0x0"},
      {"rc5x_20:0x1e0101"},
      {"rc5x_20:0x1f7f3f"},
      {"rc5_sz:0x0"},
      {"rc5_sz:0x28c0"},
      {"rc5_sz:0x2fff"},
      {"rc6_0:0x0"},
      {"rc6_0:0x1234"},
      {"rc6_0:0xffff"},
      {"rc6_6a_20:0x0"},
      {"rc6_6a_20:0x12345"},
      {"rc6_6a_20:0xfffff"},
      {"rc6_6a_24:0x0"},
      {"rc6_6a_24:0x123456"},
      {"rc6_6a_24:0xffffff"},
      {"rc6_6a_32:0x0"},
      {"rc6_6a_32:0x12345678"},
      {"rc6_6a_32:0xffffffff"},
      {"rc6_mce:0x800f0000"},
      {"rc6_mce:0x800f0410"},
      // Bit 15 is the MCE remote's toggle, no part of the scancode.
      {"rc6_mce:0x800f8410", "rc6_mce:0x800f0410"},
      {"rc6_mce:0x800fffff", "rc6_mce:0x800f7fff"},
      {"sony12:0x0"},
      {"sony12:0x10015"},
      {"sony12:0x1f007f"},
      {"sony15:0x0"},
      {"sony15:0x120015"},
      {"sony15:0xff007f"},
      {"sony20:0x0"},
      {"sony20:0x1f1234"},
      {"sony20:0x1fff7f"},
      {"jvc:0x0"},
      {"jvc:0x1234"},
      {"jvc:0xffff"},
      {"sanyo:0x0"},
      {"sanyo:0x123456"},
      {"sanyo:0x1fffff"},
      {"sharp:0x0"},
      {"sharp:0x1234"},
      {"sharp:0x1fff"},
      {"xbox_dvd:0x0"},
      {"xbox_dvd:0xa0b"},
      {"xbox_dvd:0xfff"},
  };
  return codes;
}

}  // namespace tavik::testing
