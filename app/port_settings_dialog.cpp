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

  ports_ = new QListWidget(this);
  ports_->setAccessibleName(QStringLiteral("Serial ports present"));
  for (const SerialPortEntry& port : present) {
    auto* item = new QListWidgetItem(Caption(port), ports_);
    item->setData(Qt::UserRole, QString::fromStdString(port.path));
  }
  if (present.empty()) {
    auto* none = new QListWidgetItem(QStringLiteral("No serial port found"), ports_);
    none->setFlags(Qt::NoItemFlags);
  }
  auto* ports_label = new QLabel(QStringLiteral("&Serial ports present:"), this);
  ports_label->setBuddy(ports_);

  path_ = new QLineEdit(QString::fromStdString(current.port), this);
  path_->setAccessibleName(QStringLiteral("Port"));

  baud_ = new QComboBox(this);
  baud_->setEditable(true);
  baud_->setInsertPolicy(QComboBox::NoInsert);
  for (const int rate : kBaudRates) baud_->addItem(QString::number(rate));
  baud_->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), baud_));
  baud_->setEditText(QString::number(current.baud));
  baud_->setAccessibleName(QStringLiteral("Baud rate"));

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Port:"), path_);
  fields->addRow(QStringLiteral("&Baud rate:"), baud_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ports_label);
  layout->addWidget(ports_);
  layout->addLayout(fields);
  layout->addWidget(buttons_);
  resize(560, 320);

  connect(ports_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) path_->setText(item->data(Qt::UserRole).toString());
  });
  connect(ports_, &QListWidget::itemActivated, this, [this] {
    if (buttons_->button(QDialogButtonBox::Ok)->isEnabled()) accept();
  });
  connect(path_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(baud_, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateOk();
  path_->setFocus();
}

PortSettings PortSettingsDialog::Chosen() const {
  const QString shown = path_->text().trimmed();
  std::string port = shown == QString::fromStdString(current_.port)
                         ? current_.port
                         : QFile::encodeName(shown).toStdString();
  return {std::move(port), baud_->currentText().toInt()};
}

void PortSettingsDialog::UpdateOk() {
  const PortSettings chosen = Chosen();
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(!chosen.port.empty() && chosen.baud > 0);
}

}  // namespace tavik
