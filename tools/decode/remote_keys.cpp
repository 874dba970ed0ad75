// Collecting the analyses of --to lirc --name.
#include "tools/decode/remote_keys.h"

#include <cmath>

#include "decode/keymap_export.h"

namespace tavik::cli {

bool RemoteKeys::Take(const InputAnalysis& analysis) {
  if (!analysis.read_whole) return false;
  captures_.emplace_back(analysis.record, analysis.codes);
  if (!carrier_hz_) carrier_hz_ = analysis.carrier_hz;
  // A lircd.conf's key keeps its name.
  const std::string name = !analysis.name.empty()
                               ? analysis.name.substr(analysis.name.find('/') + 1)
                           : analysis.input == "-" ? kLircKeyName
                                                   : KeyNameOfFile(analysis.input);
  keys_.push_back({name, &captures_.back().first, &captures_.back().second});
  return true;
}

// The lircd.conf writer takes its frequency in whole Hz.
ExportResult RemoteKeys::Export(const std::string& name, double carrier_khz) const {
  return ExportLircdRemote(keys_, name, static_cast<int>(std::lround(carrier_khz * 1000)));
}

}  // namespace tavik::cli
