// The keys of --to keymap: one for each input, named after its file.
#pragma once

#include <string>
#include <vector>

#include "decode/keymap_export.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

// The key the input's file names, its code still to come; standard input names
// none.
[[nodiscard]] KeymapKey KeyOfInput(const std::string& input);

// The key's code is the first recognised over all the input's trains; the
// named trains of a file of keys (a lircd.conf's remote/key, a keymap's or an
// .ir file's signals) are keys of their own, each named as the file names it,
// the first in place of the one its file's name gave.
void TakeFirstCode(std::vector<KeymapKey>& keys, const InputAnalysis& analysis);

}  // namespace tavik::cli
