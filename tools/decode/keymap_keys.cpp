// One keymap key from each input.
#include "tools/decode/keymap_keys.h"

namespace tavik::cli {

KeymapKey KeyOfInput(const std::string& input) {
  KeymapKey key;
  key.source = input == "-" ? "standard input" : input;
  key.key = input == "-" ? input : KeyNameOfFile(input);
  return key;
}

void TakeFirstCode(KeymapKey& key, const InputAnalysis& analysis) {
  if (!key.code) key.code = FirstCode(analysis.codes);
}

}  // namespace tavik::cli
