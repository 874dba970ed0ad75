// The main window's port steps: opening, closing, the loss of the device, first
// activation and release.
#include <QString>

#include "app/log_receive_sink.h"
#include "app/main_window.h"
#include "base/settings.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/port_state.h"
#include "serial/read_thread.h"
#include "serial/serial_port.h"
#include "ui/dialogs.h"
#include "ui/wait.h"

namespace tavik {
namespace {

constexpr int kSettleMs = 100;
constexpr int kStopWaitMs = 500;
constexpr int kOpenedWaitMs = 1000;

void ShowPortError(const std::string& text) {
  ErrorBox(QString::fromStdString(text));
}

void StopReadThread() {
  if (!ReadThread) return;
  ReadThread->Terminate();
  WaitMs(kStopWaitMs);
}

// Another opening may have run inside the wait of a stop and started a thread on
// the handle about to be closed; a thread must never outlive its handle. True
// when a handle was closed: once close() has run, the descriptor is gone even
// when the system reports an error, and its number may already be reused.
bool CloseComHandle() {
  if (ReadThread) ReadThread->Terminate();
  if (ComHandle.Descriptor() < 0) return false;
  (void)serial::ClosePort(ComHandle);
  ComHandle = PortHandle();
  return true;
}

}  // namespace

void TForm1::OpenComPort() {
  StopReadThread();
  CloseComHandle();
  SetStatusPanel(kPortPanel, kPortClosedText);
  const PortSettings settings = ReadPortSettings(SettingsFilePath());
  if (const auto error = ConfigurePort(settings, ComHandle, ShowPortError)) {
    AddLog(OpenFailureLine(DevicePathForPortName(settings.port), SettingsFilePath(), *error));
    return;
  }
  StartReceiving(settings);
}

void TForm1::StartReceiving(const PortSettings& settings) {
  SleepMs(kSettleMs);
  FlushInput(ComHandle);
  ReadThread = std::make_unique<TReadThread>(ComHandle, LogReceiveSink(this));
  PortOpen = true;
  SetStatusPanel(kPortPanel, QString::fromStdString(DevicePathForPortName(settings.port) + " " +
                                                    std::to_string(settings.baud) + " baud"));
  AddLog("COM port opened");
  WaitMs(kOpenedWaitMs);
}

void TForm1::Open1Click() {
  OpenComPort();
}

void TForm1::Close1Click() {
  StopReadThread();
  if (CloseComHandle()) PortOpen = false;
  SetStatusPanel(kPortPanel, kPortClosedText);
  AddLog("COM port closed");
}

void TForm1::ComPortLost(PortHandle port, const std::string& system_text) {
  // A loss reported for a port that has since been closed or replaced is old news.
  if (port != ComHandle || port.Descriptor() < 0) return;
  AddLog("COM port lost: " + system_text);
  // The dead port is closed before the stop's wait, which runs the event loop:
  // a command started inside it finds the port closed and opens afresh, instead
  // of writing to the dead one and reporting the loss a second time.
  if (CloseComHandle()) PortOpen = false;
  SetStatusPanel(kPortPanel, kPortClosedText);
  StopReadThread();
}

void TForm1::FormActivate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  if (autoopen) OpenComPort();
}

void TForm1::FormDestroy() {
  // The thread is stopped before its handle is closed, so that it never reads
  // a closed (or reused) descriptor while the program ends.
  if (ReadThread) ReadThread->Terminate();
  (void)serial::SetModemLine(ComHandle, serial::ModemLine::kRts, false);
  (void)serial::SetModemLine(ComHandle, serial::ModemLine::kDtr, false);
  if (ComHandle.Descriptor() >= 0) (void)serial::ClosePort(ComHandle);
  ComHandle = PortHandle();
  PortOpen = false;
  ReadThread.reset();
}

}  // namespace tavik
