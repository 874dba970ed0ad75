// The port settings dialog's controls and their checks.
#include "app/port_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace tavik {
namespace {

// The usual rates; any other whole number can be typed.
constexpr int kBaudRates[] = {1200,  2400,   4800,   9600,   19200, 38400,
                              57600, 115200, 230400, 460800, 921600};

// A stable name shows the device it points to, so the user can tell which it is.
QString Caption(const SerialPortEntry& port) {
  const QString path = QString::fromStdString(port.path);
  if (port.device.empty()) return path;
  return QStringLiteral("%1  (%2)").arg(path, QString::fromStdString(port.device));
}

}  // namespace

PortSettingsDialog::PortSettingsDialog(const std::vector<SerialPortEntry>& present,
                                       const PortSettings& current, QWidget* parent)
    : QDialog(parent), current_(current) {
  setWindowTitle(QStringLiteral("Port settings"));

  ports = new QListWidget(this);
  ports->setAccessibleName(QStringLiteral("Serial ports present"));
  for (const SerialPortEntry& port : present) {
    auto* item = new QListWidgetItem(Caption(port), ports);
    item->setData(Qt::UserRole, QString::fromStdString(port.path));
  }
  if (present.empty()) {
    auto* none = new QListWidgetItem(QStringLiteral("No serial port found"), ports);
    none->setFlags(Qt::NoItemFlags);
  }
  auto* ports_label = new QLabel(QStringLiteral("&Serial ports present:"), this);
  ports_label->setBuddy(ports);

  path = new QLineEdit(QString::fromStdString(current.port), this);
  path->setAccessibleName(QStringLiteral("Port"));

  baud = new QComboBox(this);
  baud->setEditable(true);
  baud->setInsertPolicy(QComboBox::NoInsert);
  for (const int rate : kBaudRates) baud->addItem(QString::number(rate));
  baud->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), baud));
  baud->setEditText(QString::number(current.baud));
  baud->setAccessibleName(QStringLiteral("Baud rate"));

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Port:"), path);
  fields->addRow(QStringLiteral("&Baud rate:"), baud);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ports_label);
  layout->addWidget(ports);
  layout->addLayout(fields);
  layout->addWidget(buttons);
  resize(560, 320);

  connect(ports, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) path->setText(item->data(Qt::UserRole).toString());
  });
  connect(ports, &QListWidget::itemActivated, this, [this] {
    if (buttons->button(QDialogButtonBox::Ok)->isEnabled()) accept();
  });
  connect(path, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(baud, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateOk();
  path->setFocus();
}

PortSettings PortSettingsDialog::Chosen() const {
  const QString shown = path->text().trimmed();
  std::string port = shown == QString::fromStdString(current_.port)
                         ? current_.port
                         : QFile::encodeName(shown).toStdString();
  return {std::move(port), baud->currentText().toInt()};
}

void PortSettingsDialog::UpdateOk() {
  const PortSettings chosen = Chosen();
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosen.port.empty() && chosen.baud > 0);
}

}  // namespace tavik
