// The keys of --to keymap: one for each input, named after its file.
#pragma once

#include <string>

#include "decode/keymap_export.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

// The key the input's file names, its code still to come; standard input names
// none.
[[nodiscard]] KeymapKey KeyOfInput(const std::string& input);

// The key's code is the first recognised over all the input's trains.
void TakeFirstCode(KeymapKey& key, const InputAnalysis& analysis);

}  // namespace tavik::cli
