// Fuzz target: the durations reader and the decoder behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/durations.h"
#include "support/recording_prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tavik::TIRTime record;
  tavik::testing::RecordingPrompter prompter;
  tavik::ParseDurations(text, record, prompter);

  if (record.Count != static_cast<std::int32_t>(record.Times.size())) std::abort();
  for (const auto& item : record.Times) {
    if (item.Kind > tavik::kKindBit) std::abort();
  }
  for (const char c : record.Logic) {
    if (c != '0' && c != '1' && c != ' ' && c != '-') std::abort();
  }
  if (record.LogicHex.size() % 5 != 0) std::abort();
  if (record.Protocol > 3) std::abort();
  return 0;
}
