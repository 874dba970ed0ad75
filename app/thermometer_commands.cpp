// The "Temperature" menu's commands.
#include "app/device_session.h"
#include "app/main_window.h"
#include "device/frame.h"
#include "device/scratchpad.h"
#include "ui/prompts.h"

namespace tavik {

void MainWindow::GetTemperature(Finish finish) {
  Transact(CommandFrame(CommandCode::kTemperature), kThermometerReplyLength, [this, finish](bool) {
    for (const std::string& line : DecodeScratchpad(session_.Received().Snapshot())) AddLog(line);
    finish();
  });
}

void MainWindow::GetRomData(Finish finish) {
  Transact(CommandFrame(CommandCode::kRomData), kThermometerReplyLength, [this, finish](bool) {
    for (const std::string& line : DecodeRomReply(session_.Received().Snapshot())) AddLog(line);
    finish();
  });
}

void MainWindow::SetConfiguration(Finish finish) {
  if (prompts_.QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return finish();
  Transact(SetConfigurationFrame(), ReplyLength(CommandCode::kSetConfiguration),
           [finish](bool) { finish(); });
}

}  // namespace tavik
