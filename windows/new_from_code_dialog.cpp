// The dialog that turns a code into a durations text.
#include "windows/new_from_code_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "decode/mode2.h"

namespace tavik {
namespace {

constexpr int kMostRepeats = 50;

}  // namespace

NewFromCodeDialog::NewFromCodeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New from code"));
  setAccessibleName(QStringLiteral("New from code"));
  protocol = new QComboBox(this);
  protocol->setAccessibleName(QStringLiteral("Protocol"));
  for (std::size_t k = 0; k < kIrProtocolCount; ++k) {
    protocol->addItem(QString::fromUtf8(IrProtocolName(static_cast<IrProtocol>(k))));
  }
  scancode = new QLineEdit(this);
  scancode->setAccessibleName(QStringLiteral("Scancode"));
  scancode->setPlaceholderText(QStringLiteral("0x4408"));
  repeats = new QSpinBox(this);
  repeats->setAccessibleName(QStringLiteral("Repeats"));
  repeats->setRange(0, kMostRepeats);
  problem = new QLabel(this);
  problem->setAccessibleName(QStringLiteral("Problem"));
  problem->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewFromCodeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewFromCodeDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Protocol:"), protocol);
  form->addRow(QStringLiteral("&Scancode:"), scancode);
  form->addRow(QStringLiteral("&Repeats:"), repeats);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem);
  layout->addWidget(buttons);
  scancode->setFocus();
}

std::string NewFromCodeDialog::DurationsText() {
  const std::string text =
      protocol->currentText().toStdString() + ':' + scancode->text().trimmed().toStdString();
  const ParsedCode parsed = ParseCode(text);
  problem->setText(QString::fromStdString(parsed.error));
  if (!parsed.code) return {};
  PulseTrain train;
  for (const std::int32_t us : EncodeTrain(*parsed.code, repeats->value())) {
    train.durations_us.push_back(us);
  }
  return DurationsTextOf(train);
}

void NewFromCodeDialog::accept() {
  const std::string durations = DurationsText();
  if (durations.empty()) {
    scancode->setFocus();
    scancode->selectAll();
    return;  // the reason shows; the dialog stays for another try
  }
  emit Chosen(durations);
  QDialog::accept();
}

NewFromCodeDialog* OpenNewFromCodeDialog(QWidget* parent,
                                         std::function<void(const std::string&)> chosen) {
  auto* dialog = new NewFromCodeDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &NewFromCodeDialog::Chosen, parent, std::move(chosen));
  dialog->open();
  return dialog;
}

}  // namespace tavik
