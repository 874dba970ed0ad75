// Codes of every protocol the encoder knows, each with its lowest and
// highest scancode and one between, and the name the recogniser gives them back.
#pragma once

#include <vector>

#include "decode/kernel_codes.h"

namespace tavik::testing {

// Those of every protocol ir-ctl encodes, and those of the others.
inline std::vector<Sent> EncodedCodes() {
  std::vector<Sent> codes = Codes();
  codes.insert(codes.end(),
               {
                   {"rc-mm-12:0x0"},
                   {"rc-mm-12:0x5a3"},
                   {"rc-mm-12:0xfff"},
                   {"rc-mm-24:0x0"},
                   {"rc-mm-24:0x123456"},
                   {"rc-mm-24:0xffffff"},
                   {"rc-mm-32:0x0"},
                   {"rc-mm-32:0x12345678"},
                   {"rc-mm-32:0xffff7fff"},
                   // Bit 15 is the toggle, but not in the OEM range (bits 18 and 19 set).
                   {"rc-mm-32:0x12348678", "rc-mm-32:0x12340678"},
                   {"rc-mm-32:0xc8000"},
                   {"xmp:0x0"},
                   {"xmp:0x1a2b3c4d"},
                   {"xmp:0xffffffff"},
                   {"mcir2-kbd:0x0"},
                   {"mcir2-kbd:0x40102"},
                   {"mcir2-kbd:0xffffff"},
                   {"mcir2-mse:0x0"},
                   {"mcir2-mse:0x1fc0a0"},
                   {"mcir2-mse:0x1fffff"},
                   {"kaseikyo:0x0"},
                   {"kaseikyo:0x200280040f"},
                   {"kaseikyo:0x3254010203"},
                   {"kaseikyo:0xffffffffff"},
                   // A vendor whose nibbles cancel out, and an extension equal to
                   // the subdevice's and function's low nibbles: Panasonic's check byte holds.
                   {"kaseikyo_generic:0x0", "kaseikyo:0x0"},
                   {"kaseikyo_generic:0x5aaa1a5b31"},
                   {"kaseikyo_generic:0xffffffffff"},
                   {"rca:0xa0b", "xbox_dvd:0xa0b"},
                   {"nec42:0x1abc5a", "sanyo:0x1abc5a"},
                   {"samsung36:0x0"},
                   {"samsung36:0x2000704"},
                   {"samsung36:0xfffffff"},
                   {"lg28:0x0"},
                   {"lg28:0x88c05b"},
                   {"lg28:0xffffff"},
                   {"proton:0x0"},
                   {"proton:0x1234"},
                   {"proton:0xffff"},
                   {"mitsubishi:0x0"},
                   {"mitsubishi:0x1234"},
                   {"mitsubishi:0xffff"},
               });
  return codes;
}

}  // namespace tavik::testing
