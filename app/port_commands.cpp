// The main window's port steps: opening, closing, first activation and release.
#include <QString>

#include "app/dialogs.h"
#include "app/log_receive_sink.h"
#include "app/main_window.h"
#include "app/wait.h"
#include "base/settings.h"
#include "serial/port_setup.h"
#include "serial/port_state.h"
#include "serial/read_thread.h"
#include "serial/serial_port.h"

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
  (void)serial::WatchReceivedCharacters(ComHandle, false);
  WaitMs(kStopWaitMs);
}

// Another opening may have run inside the wait of a stop and started a thread on
// the handle about to be closed; a thread must never outlive its handle. True
// when a handle was closed.
bool CloseComHandle() {
  if (ReadThread) ReadThread->Terminate();
  if (ComHandle.IsNone() || !serial::ClosePort(ComHandle)) return false;
  ComHandle = PortHandle();
  return true;
}

}  // namespace

void TForm1::OpenComPort() {
  StopReadThread();
  CloseComHandle();
  if (!ConfigurePort(ReadPortSettings(SettingsFilePath()), ComHandle, ShowPortError)) return;
  if (!serial::WatchReceivedCharacters(ComHandle, true))
    ShowPortError(PortErrorText("ComHandle SetCommMask "));
  SleepMs(kSettleMs);
  FlushInput(ComHandle);
  ReadThread = std::make_unique<TReadThread>(ComHandle, LogReceiveSink(this));
  PortOpen = true;
  AddLog("COM port opened");
  WaitMs(kOpenedWaitMs);
}

void TForm1::Open1Click() {
  OpenComPort();
}

void TForm1::Close1Click() {
  StopReadThread();
  if (CloseComHandle()) PortOpen = false;
  AddLog("COM port closed");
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
  if (!ComHandle.IsNone()) (void)serial::ClosePort(ComHandle);
  ComHandle = PortHandle();
  PortOpen = false;
  ReadThread.reset();
}

}  // namespace tavik
