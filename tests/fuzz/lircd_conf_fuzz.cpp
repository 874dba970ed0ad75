// Fuzz target: the lircd.conf reader. A text either reads with a remote for
// every key and marks and spaces that alternate from a mark, each above zero,
// or is refused with the line that stopped it; never both, never neither.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/lircd_conf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)tavik::LooksLikeLircdConf(text);
  const tavik::LircdConfReading read = tavik::ReadLircdConf(text, "fuzz.conf", 2);
  if (read.error.empty() == read.remotes.empty()) std::abort();
  if (!read.error.empty()) {
    if (read.error.rfind("fuzz.conf line ", 0) != 0 || !read.keys.empty()) std::abort();
    return 0;
  }
  for (const tavik::LircdKeyTrain& key : read.keys) {
    const auto& durations = key.train.durations_us;
    if (durations.empty() || durations.size() % 2 == 0 || key.train.gap_after_us <= 0) {
      std::abort();
    }
    for (const std::int64_t us : durations) {
      if (us <= 0) std::abort();
    }
  }
  return 0;
}
