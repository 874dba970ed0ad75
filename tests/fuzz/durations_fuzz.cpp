// Fuzz target: the durations reader, the decoder behind it and the protocol recogniser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/durations.h"
#include "decode/protocol_recogniser.h"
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

  // Named frames lie in the train, in order, none inside another.
  std::size_t next = 0;
  for (const tavik::IrCode& code : tavik::RecogniseCodes(record)) {
    if (code.start < next || code.start >= record.Times.size()) std::abort();
    next = code.start + 2;
  }
  return 0;
}
