// The keys of --to lirc --name: every analysis of every input, written as one
// remote after the last.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decode/ir_export.h"
#include "decode/lircd_conf_writer.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

class RemoteKeys {
 public:
  // Keeps the analysis as a key named after its input's file (its stem, a
  // Linux key name or not; "captured" for standard input). False when the
  // input did not read whole: then no remote is written.
  bool Take(const InputAnalysis& analysis);

  [[nodiscard]] ExportResult Export(const std::string& name, double carrier_khz) const;

  // The first carrier an input gave (a lircd.conf's frequency).
  [[nodiscard]] std::optional<std::uint32_t> carrier_hz() const { return carrier_hz_; }

 private:
  std::list<std::pair<TIRTime, std::vector<IrCode>>> captures_;  // a list: the keys point into it
  std::vector<KeyToWrite> keys_;
  std::optional<std::uint32_t> carrier_hz_;
};

}  // namespace tavik::cli
