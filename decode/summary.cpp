// Building the statistics summary text.
#include "decode/summary.h"

#include "base/message_pattern.h"
#include "base/number_format.h"

namespace tavik {

std::string SummaryText(const TIRTime& record) {
  static constexpr const char* kPattern =
      "Start 0 : %1.2f\rStart 1 : %1.2f\r\rStop 0  : %1.2f\rStop 1  : %1.2f\r\r"
      "Bit S   : %1.2f\rBit 0   : %1.2f\rBit 1   : %1.2f\r\rProtocol: %s";
  return FillPattern(kPattern, {FormatFixed(record.Start0, 2), FormatFixed(record.Start1, 2),
                                FormatFixed(record.Stop0, 2), FormatFixed(record.Stop1, 2),
                                FormatFixed(record.BitS, 2), FormatFixed(record.Bit0, 2),
                                FormatFixed(record.Bit1, 2), ProtocolName(record.Protocol)});
}

}  // namespace tavik
