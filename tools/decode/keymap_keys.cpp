// One keymap key from each input.
#include "tools/decode/keymap_keys.h"

namespace tavik::cli {

KeymapKey KeyOfInput(const std::string& input) {
  KeymapKey key;
  key.source = input == "-" ? "standard input" : input;
  key.key = input == "-" ? input : KeyNameOfFile(input);
  return key;
}

void TakeFirstCode(std::vector<KeymapKey>& keys, const InputAnalysis& analysis) {
  KeymapKey& last = keys.back();
  if (analysis.name.empty()) {
    if (!last.code) last.code = FirstCode(analysis.codes);
    return;
  }
  KeymapKey key{KeyOfInput(analysis.input).source + ": " + analysis.name,
                analysis.name.substr(analysis.name.find('/') + 1), FirstCode(analysis.codes),
                "its file"};
  // The file's own key stands until its first lircd.conf key takes its place.
  if (last.source == KeyOfInput(analysis.input).source && !last.code) {
    last = std::move(key);
  } else {
    keys.push_back(std::move(key));
  }
}

}  // namespace tavik::cli
