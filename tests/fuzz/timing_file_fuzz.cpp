// Fuzz target: the INI reader behind timing files, and a save of what was
// loaded, which must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ini_file.h"
#include "base/text.h"
#include "decode/timing_file.h"

namespace {

// What a text value reads back as once it has been written on one line.
std::string AsWritten(const std::string& value) {
  std::string flat;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      flat += ' ';
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      flat += value[i];
    }
  }
  return tavik::Trim(flat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tavik::IniFile ini = tavik::IniFile::Parse(std::string(text));
  tavik::TStoreData store;
  tavik::TIRTime record;
  tavik::ReadTimingData(ini, store, record);

  tavik::WriteTimingData(ini, store, record);
  const tavik::IniFile reread = tavik::IniFile::Parse(ini.ToText());
  tavik::TStoreData store2;
  tavik::TIRTime record2;
  tavik::ReadTimingData(reread, store2, record2);
  if (store2.TimerText != AsWritten(store.TimerText)) std::abort();
  if (store2.ResultText != AsWritten(store.ResultText)) std::abort();
  if (record2.Logic != AsWritten(record.Logic)) std::abort();
  if (record2.LogicHex != AsWritten(record.LogicHex)) std::abort();
  if (record2.Protocol != record.Protocol) std::abort();
  return 0;
}
