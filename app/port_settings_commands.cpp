// "Port settings...": the user picks the port and its baud rate from the ports
// present, the settings file keeps them, and the port opens with them.
#include <QString>

#include "app/main_window.h"
#include "app/port_settings_dialog.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/settings.h"
#include "serial/port_list.h"
#include "serial/port_state.h"
#include "ui/dialogs.h"

namespace tavik {
namespace {

constexpr const char* kDeviceFolder = "/dev";

}  // namespace

void TForm1::PortSettings1Click() {
  PortSettings chosen = ReadPortSettings(SettingsFilePath());
  // A port that does not open has said why in its error box; the dialog then
  // comes back with the same choice, to be changed or cancelled.
  for (;;) {
    PortSettingsDialog dialog(ListSerialPorts(kDeviceFolder), chosen, this);
    if (dialog.exec() != QDialog::Accepted) return;
    chosen = dialog.Chosen();
    const std::string settings_path = SettingsFilePath();
    if (const std::string why = WritePortSettings(settings_path, chosen); !why.empty()) {
      ErrorBox(
          QString::fromStdString(FillPattern(kUnableToWritePattern, {settings_path}) + "\r" + why));
      continue;
    }
    OpenComPort();
    if (ComHandle.Descriptor() >= 0) return;
  }
}

}  // namespace tavik
