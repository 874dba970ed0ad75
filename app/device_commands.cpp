// The "Device" menu's commands and the three IR sending commands.
#include <QString>
#include <cstdint>
#include <string>

#include "app/device_session.h"
#include "app/main_window.h"
#include "app/received_text.h"
#include "device/frame.h"
#include "ui/prompts.h"

namespace tavik {

void MainWindow::Echo(Finish finish) {
  Transact(CommandFrame(CommandCode::kEcho, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}),
           ReplyLength(CommandCode::kEcho), [finish](bool) { finish(); });
}

void MainWindow::ShowDeviceInfo(Finish finish) {
  Transact(
      CommandFrame(CommandCode::kInfo), ReplyLength(CommandCode::kInfo),
      [finish](bool) { finish(); }, kDisplayText);
}

void MainWindow::ResetDevice(Finish finish) {
  if (prompts_.QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return finish();
  Transact(CommandFrame(CommandCode::kReset), ReplyLength(CommandCode::kReset),
           [finish](bool) { finish(); });
}

void MainWindow::SendIrCode(Finish finish) {
  Transact(CommandFrame(CommandCode::kLoadIrCode,
                        {0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E}),
           ReplyLength(CommandCode::kLoadIrCode), [this, finish](bool) {
             // Only an acknowledgement of exactly two bytes releases the code itself.
             if (session_.Received().Count() != ReplyLength(CommandCode::kLoadIrCode))
               return finish();
             Transact(CommandFrame(CommandCode::kSendIrCode, {0x40, 0xBF, 0x30, 0xCF}),
                      ReplyLength(CommandCode::kSendIrCode), [finish](bool) { finish(); });
           });
}

void MainWindow::SendEpromIrCode(Finish finish) {
  Transact(CommandFrame(CommandCode::kSendEpromIrCode), ReplyLength(CommandCode::kSendEpromIrCode),
           [finish](bool) { finish(); });
}

void MainWindow::SendFlashIrCode(Finish finish) {
  Transact(CommandFrame(CommandCode::kSendFlashIrCode), ReplyLength(CommandCode::kSendFlashIrCode),
           [finish](bool) { finish(); });
}

}  // namespace tavik
