// The "Port settings..." dialog: the serial ports present, a field for any
// path, and the baud rate.
#pragma once

#include <QDialog>
#include <vector>

#include "base/settings.h"
#include "serial/port_list.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace tavik {

class PortSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `ports` to choose from and starts with `current` filled in.
  PortSettingsDialog(const std::vector<SerialPortEntry>& ports, const PortSettings& current,
                     QWidget* parent = nullptr);

  // The port and baud rate as the user left them; OK is offered only when both
  // can be used (a path, and a whole number of baud above 0). A port left as it
  // was comes back byte for byte.
  [[nodiscard]] PortSettings Chosen() const;

 private:
  void UpdateOk();

  QListWidget* ports_ = nullptr;
  QLineEdit* path_ = nullptr;
  QComboBox* baud_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;

  // The port as the settings file gave it: an unchanged field hands back these
  // bytes, which need not be UTF-8, rather than their text on show.
  PortSettings current_;
};

}  // namespace tavik
