// "Port settings...": the user picks the port and its baud rate from the ports
// present; they are tried first, and only a port that opened with them is kept
// in the settings file. A try that fails changes nothing.
#include <sys/stat.h>

#include <QString>

#include "app/main_window.h"
#include "app/port_settings_dialog.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/settings.h"
#include "serial/port_list.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/port_state.h"
#include "serial/read_thread.h"
#include "serial/serial_port.h"
#include "ui/dialogs.h"

namespace tavik {
namespace {

constexpr const char* kDeviceFolder = "/dev";

// Whether `device_path` names the device the open port is: that one cannot be
// opened a second time beside itself, so its new rate is set on it instead.
bool IsTheOpenPort(const std::string& device_path) {
  struct stat open {};
  struct stat chosen {};
  return ComHandle.Descriptor() >= 0 && ::fstat(ComHandle.Descriptor(), &open) == 0 &&
         ::stat(device_path.c_str(), &chosen) == 0 && open.st_dev == chosen.st_dev &&
         open.st_ino == chosen.st_ino;
}

// The failing step's own text, then what was tried and that nothing changed.
QString TryFailedText(const serial::PortError& error, const std::string& device_path,
                      std::int32_t baud) {
  std::string text = PortErrorBoxText(error) + "\r";
  if (error.step() == serial::PortStep::kSetLine) {
    text += "The line does not take " + std::to_string(baud) + " baud. ";
  }
  text += "Could not use " + device_path + " at " + std::to_string(baud) +
          " baud; the port and the settings stay as they were.";
  return QString::fromStdString(text);
}

}  // namespace

bool TForm1::TryPortSettings(const PortSettings& chosen) {
  const std::string device_path = DevicePathForPortName(chosen.port);
  if (IsTheOpenPort(device_path)) {
    if (const auto error = serial::SetRawLine(ComHandle, chosen.baud)) {
      ErrorBox(TryFailedText(*error, device_path, chosen.baud));
      return false;
    }
    SetStatusPanel(kPortPanel, QString::fromStdString(device_path + " " +
                                                      std::to_string(chosen.baud) + " baud"));
    return true;
  }
  // The new port is opened beside the one in use, which is let go only once
  // the new one works.
  PortHandle tried;
  if (const auto error = ConfigurePort(chosen, tried, [](const std::string&) {})) {
    ErrorBox(TryFailedText(*error, device_path, chosen.baud));
    return false;
  }
  if (ReadThread) ReadThread->Terminate();
  if (ComHandle.Descriptor() >= 0) (void)serial::ClosePort(ComHandle);
  ComHandle = tried;
  StartReceiving(chosen);
  return true;
}

void TForm1::PortSettings1Click() {
  const std::string settings_path = SettingsFilePath();
  PortSettings chosen = ReadPortSettings(settings_path);
  // A port that does not open has said why in its error box; the dialog then
  // comes back with the same choice, to be changed or cancelled.
  for (;;) {
    PortSettingsDialog dialog(ListSerialPorts(kDeviceFolder), chosen, this);
    if (dialog.exec() != QDialog::Accepted) return;
    chosen = dialog.Chosen();
    if (!TryPortSettings(chosen)) continue;
    if (const std::string why = WritePortSettings(settings_path, chosen); !why.empty()) {
      ErrorBox(
          QString::fromStdString(FillPattern(kUnableToWritePattern, {settings_path}) + "\r" + why));
    }
    return;
  }
}

}  // namespace tavik
