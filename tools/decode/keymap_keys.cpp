// One keymap key from each input.
#include "tools/decode/keymap_keys.h"

namespace tavik::cli {

KeymapKey KeyOfInput(const std::string& input, const std::vector<InputAnalysis>& analyses) {
  KeymapKey key;
  key.source = input == "-" ? "standard input" : input;
  key.key = input == "-" ? input : KeyNameOfFile(input);
  for (const InputAnalysis& analysis : analyses) {
    key.code = FirstCode(analysis.codes);
    if (key.code) break;
  }
  return key;
}

}  // namespace tavik::cli
