// ESPHome's remote_transmitter.transmit_raw action: signed microseconds.
#include <cmath>

#include "base/number_format.h"
#include "decode/raw_export.h"

namespace tavik {

ExportResult ExportEsphome(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  // The last space is the silence before whatever the automation does next.
  std::vector<std::int64_t> us = RawTimingsUs(record, options, 0, result);
  if (!result.error.empty()) return result;
  if (us.back() == 0) us.pop_back();
  std::string& text = result.text;
  text += "# " + options.key + '\n';
  text += "- remote_transmitter.transmit_raw:\n";
  text += "    carrier_frequency: " + FormatRoundTrip(options.carrier_khz) + "kHz\n";
  text += "    code: [";
  for (std::size_t i = 0; i < us.size(); ++i) {
    if (i > 0) text += ", ";
    if (i % 2 == 1) text += '-';
    text += std::to_string(us[i]);
  }
  text += "]\n";
  return result;
}

}  // namespace tavik
