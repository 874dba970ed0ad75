// Reading a lircd.conf: every key of every remote in the file becomes one
// pulse train named "remote/key", as LIRC would send it on a first press.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "decode/lircd_remote.h"
#include "decode/mode2.h"
#include "decode/train_reading.h"

namespace tavik {

struct LircdKeyTrain {
  std::string name;    // "remote/key"
  PulseTrain train;    // one frame (and `repeats` more), its gap after it
  int carrier_hz = 0;  // 0 for a remote sent without a carrier
};

struct LircdConfReading {
  std::vector<LircdRemote> remotes;
  std::vector<LircdKeyTrain> keys;  // in the file's order, remote by remote
  std::string error;  // "[<source> ]line <n>: <what was expected>"; nothing else is set then
};

// True when the first line that is neither blank nor a "#" comment is
// "begin remote": cheap enough to ask of the start of any input.
[[nodiscard]] bool LooksLikeLircdConf(std::string_view start);

// The remotes of the text and each key's train with `repeats` repeat frames
// (LIRC's `repeat` frame where the remote has one). `source` names the text in
// a message. Encodings other than SPACE_ENC, SHIFT_ENC (RC5), RC6 and
// raw_codes are refused, as is anything LIRC would not read.
[[nodiscard]] LircdConfReading ReadLircdConf(std::string_view text,
                                             std::string_view source = "lircd.conf",
                                             int repeats = 0);

// The same as the input reader table takes it: each key pressed and held for
// one repeat, so that the repeat frame and the period reach the exports.
[[nodiscard]] TrainsReading ReadLircdConfTrains(std::string_view text);

}  // namespace tavik
