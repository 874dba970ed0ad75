// The timing record's reset and protocol names.
#include "decode/ir_time.h"

namespace tavik {

std::string_view ProtocolName(std::uint8_t protocol) {
  return protocol < ProtocolNames.size() ? ProtocolNames[protocol] : ProtocolNames[0];
}

void ClearIRTime(TIRTime& record) {
  record.Count = 0;
  record.Protocol = 0;
  record.BitThreshold = 0;
  record.Start0 = record.Start1 = 0;
  record.Stop0 = record.Stop1 = 0;
  record.BitS = record.Bit0 = record.Bit1 = 0;
  record.Logic.clear();
  record.LogicHex.clear();
  record.Text.clear();
  record.Times.clear();
}

}  // namespace tavik
