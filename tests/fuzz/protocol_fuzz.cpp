// Fuzz target: the protocol recogniser on raw microsecond durations, any
// length and sign, as a receiver or a hand-made file could give them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decode/protocol_recogniser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes a duration keep the common lengths (up to 65 ms) easy to reach;
  // a first byte of 0xFF makes the next four one full 32-bit value, for the
  // absurd ones.
  std::vector<std::int32_t> durations;
  for (std::size_t i = 0; i < size;) {
    if (data[i] == 0xFF && i + 5 <= size) {
      std::int32_t value;
      std::memcpy(&value, data + i + 1, sizeof value);
      durations.push_back(value);
      i += 5;
    } else if (i + 2 <= size) {
      durations.push_back(static_cast<std::int32_t>(data[i] | (data[i + 1] << 8)));
      i += 2;
    } else {
      break;
    }
  }
  // Named frames lie in the train, in order, none inside another.
  std::size_t next = 0;
  for (const tavik::IrCode& code : tavik::RecogniseCodes(durations)) {
    if (code.start < next || code.start >= durations.size()) std::abort();
    next = code.start + 2;
  }
  return 0;
}
