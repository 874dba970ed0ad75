// The keys of --to keymap: one for each input, named after its file.
#pragma once

#include <string>
#include <vector>

#include "decode/keymap_export.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

// The input's first recognised code over all its trains, as the key its file
// names; standard input names none.
[[nodiscard]] KeymapKey KeyOfInput(const std::string& input,
                                   const std::vector<InputAnalysis>& analyses);

}  // namespace tavik::cli
