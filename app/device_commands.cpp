// The "Device" menu's commands and the three IR sending commands.
#include <QString>
#include <cstdint>
#include <string>

#include "app/main_window.h"
#include "app/received_text.h"
#include "device/frame.h"
#include "serial/receive_buffer.h"
#include "ui/dialogs.h"

namespace tavik {

void TForm1::echo1Click() {
  SendCommand(
      CommandFrame(CommandCode::kEcho, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}),
      ReplyLength(CommandCode::kEcho));
}

void TForm1::Info1Click() {
  const DisplayModeFor text_mode(kDisplayText);
  SendCommand(CommandFrame(CommandCode::kInfo), ReplyLength(CommandCode::kInfo));
}

void TForm1::Reset1Click() {
  if (QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return;
  SendCommand(CommandFrame(CommandCode::kReset), ReplyLength(CommandCode::kReset));
}

void TForm1::SendIRcode1Click() {
  SendCommand(CommandFrame(CommandCode::kLoadIrCode,
                           {0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E}),
              ReplyLength(CommandCode::kLoadIrCode));
  // Only an acknowledgement of exactly two bytes releases the code itself.
  if (RxBuffer().Count() != ReplyLength(CommandCode::kLoadIrCode)) return;
  SendCommand(CommandFrame(CommandCode::kSendIrCode, {0x40, 0xBF, 0x30, 0xCF}),
              ReplyLength(CommandCode::kSendIrCode));
}

void TForm1::SendEpromIRcode1Click() {
  SendCommand(CommandFrame(CommandCode::kSendEpromIrCode),
              ReplyLength(CommandCode::kSendEpromIrCode));
}

void TForm1::SendFlashIRcode1Click() {
  SendCommand(CommandFrame(CommandCode::kSendFlashIrCode),
              ReplyLength(CommandCode::kSendFlashIrCode));
}

}  // namespace tavik
