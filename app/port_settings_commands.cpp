// "Port settings...": the user picks the port and its baud rate from the ports
// present; they are tried first, and only a port that opened with them is kept
// in the settings file. A try that fails changes nothing.
#include <sys/stat.h>

#include <QString>

#include "app/device_session.h"
#include "app/main_window.h"
#include "app/port_settings_dialog.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/settings.h"
#include "serial/port_list.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/serial_port.h"
#include "ui/prompts.h"

namespace tavik {
namespace {

constexpr const char* kDeviceFolder = "/dev";

// Whether `device_path` names the device the open port is: that one cannot be
// opened a second time beside itself, so its new rate is set on it instead.
bool IsTheOpenPort(const PortHandle& port, const std::string& device_path) {
  struct stat open {};
  struct stat chosen {};
  return port.Descriptor() >= 0 && ::fstat(port.Descriptor(), &open) == 0 &&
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

// Tries `chosen`: true (and `adopted` runs once the port is in use) when it
// works; otherwise one error box says why and nothing changes.
bool TryPortSettings(DeviceSession& session, Prompts& prompts, const PortSettings& chosen,
                     const std::function<void()>& adopted) {
  const std::string device_path = DevicePathForPortName(chosen.port);
  if (IsTheOpenPort(session.Port(), device_path)) {
    if (const auto error = session.SetBaud(device_path, chosen.baud)) {
      prompts.ErrorBox(TryFailedText(*error, device_path, chosen.baud));
      return false;
    }
    adopted();
    return true;
  }
  // The new port is opened beside the one in use, which is let go only once
  // the new one works.
  PortHandle tried;
  if (const auto error = ConfigurePort(chosen, tried, [](const std::string&) {})) {
    prompts.ErrorBox(TryFailedText(*error, device_path, chosen.baud));
    return false;
  }
  session.Adopt(tried, chosen, adopted);
  return true;
}

}  // namespace

void MainWindow::ChoosePort(Finish finish) {
  const std::string settings_path = session_.SettingsFile();
  PortSettings chosen = ReadPortSettings(settings_path);
  // A port that does not open has said why in its error box; the dialog then
  // comes back with the same choice, to be changed or cancelled.
  for (;;) {
    PortSettingsDialog dialog(ListSerialPorts(kDeviceFolder), chosen, this);
    if (dialog.exec() != QDialog::Accepted) return finish();
    chosen = dialog.Chosen();
    // The choice is kept in the settings file once the port works; the
    // command finishes once the port is in use.
    const auto keep = [this, settings_path, chosen] {
      if (const std::string why = WritePortSettings(settings_path, chosen); !why.empty()) {
        prompts_.ErrorBox(QString::fromStdString(
            FillPattern(kUnableToWritePattern, {settings_path}) + "\r" + why));
      }
    };
    if (!TryPortSettings(session_, prompts_, chosen, [keep, finish] {
          keep();
          finish();
        }))
      continue;
    return;
  }
}

}  // namespace tavik
