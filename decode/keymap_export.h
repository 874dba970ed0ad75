// Captured keys written as a keymap in the TOML form that ir-keytable loads
// (ir-keytable -w) and ir-ctl sends from (ir-ctl -k FILE -K KEY_...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/ir_code.h"

namespace tavik {

struct KeymapKey {
  std::string source;                        // where the key came from, for the messages
  std::string key;                           // the Linux key name it gets, KEY_POWER
  std::optional<IrCode> code;                // its code, when one was recognised
  std::string named_by = "the file's name";  // what gave it its name, for the messages
};

struct KeymapResult {
  std::string text;                 // empty when no key could be written
  std::vector<std::string> errors;  // one for each key left out, naming its source
};

// One [[protocols]] section for each protocol, in the order of the keys, with
// the kernel's protocol and variant names. A key without a code, with a name
// that is no Linux key name, or with a code an earlier key already has, is
// left out with an error.
[[nodiscard]] KeymapResult ExportKeymap(const std::vector<KeymapKey>& keys);

// True for a name the kernel's input header defines for a key or button.
[[nodiscard]] bool IsLinuxKeyName(std::string_view name);

// The key a file names: its name without folder and extension
// ("captures/KEY_POWER.ird" gives "KEY_POWER").
[[nodiscard]] std::string KeyNameOfFile(std::string_view path);

// The first code of a train that is not a repeat frame, which has none of its own.
[[nodiscard]] std::optional<IrCode> FirstCode(const std::vector<IrCode>& codes);

}  // namespace tavik
