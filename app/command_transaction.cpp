// SendCommand, SendData and WaitForReply.
#include "app/command_transaction.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <chrono>

#include "app/main_window.h"
#include "device/frame.h"
#include "serial/port_setup.h"
#include "serial/port_state.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"
#include "ui/dialogs.h"
#include "ui/wait.h"

namespace tavik {
namespace {

// The busy pointer for the span of a reply wait, put back however the wait ends.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

bool SendData(const std::string& data) {
  RxBuffer().Clear();
  const PortHandle port = ComHandle;
  const auto error = serial::WritePort(port, data);
  if (!error) return true;
  ErrorBox(QString::fromStdString(PortErrorBoxText(*error)));
  if (error->DeviceGone() && Form1 != nullptr) Form1->ComPortLost(port, error->SystemText());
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
    if (late || WaitsEnded()) return false;
    if (RxBuffer().Count() >= expected) return true;
    // The port was lost (and closed) meanwhile: no reply can come any more.
    if (ComHandle.IsNone()) return false;
  }
}

void TForm1::SendCommand(std::string frame, std::uint8_t expected_reply_length) {
  SetStatusPanel(1, QString());
  if (!PortOpen) OpenComPort();
  frame = PadFrame(std::move(frame));
  SetStatusPanel(1, QStringLiteral("Sending data..."));
  const QString dump = QString::fromStdString(FrameDump(frame));
  AddLog("S: " + std::to_string(frame.size()) + "B");
  if (SendData(frame)) {
    const BusyCursor busy;
    // A wait cut short because the program ends is no missing reply.
    if (!WaitForReply(expected_reply_length) && !WaitsEnded()) {
      AddLog("Receive error!");
      Beep();
    }
  }
  SetStatusPanel(1, dump);
}

}  // namespace tavik
