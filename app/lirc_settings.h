// The lirc devices chosen to receive from and to send through, kept in the
// settings file beside the port ("receiver=" and "transmitter=" in [init]).
#pragma once

#include <string>

namespace tavik {

struct LircChoice {
  std::string receiver;     // "/dev/lirc0"; empty: none
  std::string transmitter;  // likewise
};

[[nodiscard]] LircChoice ReadLircChoice(const std::string& settings_path);

// Writes only a key whose value changed, as the port's choice is written; why
// it failed, or an empty text.
[[nodiscard]] std::string WriteLircChoice(const std::string& settings_path,
                                          const LircChoice& choice);

}  // namespace tavik
