// The "Temperature" menu's commands.
#include "app/main_window.h"
#include "device/frame.h"
#include "device/scratchpad.h"
#include "serial/receive_buffer.h"
#include "ui/dialogs.h"

namespace tavik {

void TForm1::ReadTemperature() {
  SendCommand(CommandFrame(CommandCode::kTemperature), kThermometerReplyLength);
  for (const std::string& line : DecodeScratchpad(RxBuffer().Snapshot())) AddLog(line);
}

void TForm1::Gettemperature1Click() {
  ReadTemperature();
}

void TForm1::GetROMdata1Click() {
  SendCommand(CommandFrame(CommandCode::kRomData), kThermometerReplyLength);
  for (const std::string& line : DecodeRomReply(RxBuffer().Snapshot())) AddLog(line);
}

void TForm1::SetConfiguration1Click() {
  if (QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return;
  SendCommand(SetConfigurationFrame(), ReplyLength(CommandCode::kSetConfiguration));
}

}  // namespace tavik
