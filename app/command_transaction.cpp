// SendCommand, SendData and WaitForReply.
#include "app/command_transaction.h"

#include <QCoreApplication>
#include <QString>
#include <chrono>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/wait.h"
#include "serial/frame.h"
#include "serial/port_state.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"

namespace tavik {

bool SendData(const std::string& data) {
  RxBuffer().Clear();
  if (serial::WritePort(ComHandle, data)) return true;
  ErrorBox(QString::fromStdString(serial::SystemErrorText(serial::LastPortError())));
  return false;
}

bool WaitForReply(std::uint8_t expected) {
  // A monotonic clock, so that a change of the system time neither cuts the
  // wait short nor makes it endless.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  for (;;) {
    SleepMs(kReplyPollMs);
    const bool late = Clock::now() > deadline;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (late) return false;
    if (RxBuffer().Count() >= expected) return true;
  }
}

void TForm1::SendCommand(std::string frame, std::uint8_t expected_reply_length) {
  SetStatusPanel(1, QString());
  if (!PortOpen) OpenComPort();
  frame = PadFrame(std::move(frame));
  SetStatusPanel(1, QStringLiteral("Sending data..."));
  const QString dump = QString::fromStdString(FrameDump(frame));
  AddLog("S: " + std::to_string(frame.size()) + "B");
  if (SendData(frame) && !WaitForReply(expected_reply_length)) {
    AddLog("Receive error!");
    Beep();
  }
  SetStatusPanel(1, dump);
}

}  // namespace tavik
