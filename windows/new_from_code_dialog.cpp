// The dialog that turns a code into a durations text.
#include "windows/new_from_code_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "decode/code_fields.h"
#include "decode/ir_code.h"
#include "decode/mode2.h"

namespace tavik {
namespace {

constexpr int kMostRepeats = 50;
constexpr std::uint64_t kExampleScancode = 0x4408;

}  // namespace

NewFromCodeDialog::NewFromCodeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New from code"));
  setAccessibleName(QStringLiteral("New from code"));
  protocol_ = new QComboBox(this);
  protocol_->setAccessibleName(QStringLiteral("Protocol"));
  for (std::size_t k = 0; k < kIrProtocolCount; ++k) {
    protocol_->addItem(QString::fromUtf8(IrProtocolName(static_cast<IrProtocol>(k))));
  }
  scancode_ = new QLineEdit(this);
  scancode_->setAccessibleName(QStringLiteral("Scancode"));
  scancode_->setPlaceholderText(QString::fromStdString(ScancodeText(kExampleScancode)));
  fields_ = new QLineEdit(this);
  fields_->setAccessibleName(QStringLiteral("Fields"));
  repeats_ = new QSpinBox(this);
  repeats_->setAccessibleName(QStringLiteral("Repeats"));
  repeats_->setRange(0, kMostRepeats);
  problem_ = new QLabel(this);
  problem_->setAccessibleName(QStringLiteral("Problem"));
  problem_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewFromCodeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewFromCodeDialog::reject);
  connect(scancode_, &QLineEdit::textEdited, this, [this] {
    fields_typed_last_ = false;
    ShowFieldsOfScancode();
  });
  connect(fields_, &QLineEdit::textEdited, this, [this] {
    fields_typed_last_ = true;
    ShowScancodeOfFields();
  });
  connect(protocol_, &QComboBox::currentIndexChanged, this, [this] { ProtocolChanged(); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Protocol:"), protocol_);
  form->addRow(QStringLiteral("&Scancode:"), scancode_);
  form->addRow(QStringLiteral("&Fields:"), fields_);
  form->addRow(QStringLiteral("&Repeats:"), repeats_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  ProtocolChanged();
  scancode_->setFocus();
}

ParsedCode NewFromCodeDialog::ChosenCode() const {
  const std::string name = protocol_->currentText().toStdString();
  if (fields_typed_last_) {
    const auto protocol = IrProtocolByName(name);
    if (!protocol) return {std::nullopt, "\"" + name + "\" is no protocol this program knows"};
    return CodeOfFields(*protocol, fields_->text().toStdString());
  }
  return ParseCode(name + ':' + scancode_->text().trimmed().toStdString());
}

void NewFromCodeDialog::ShowScancodeOfFields() {
  const ParsedCode parsed = ChosenCode();
  scancode_->setText(parsed.code ? QString::fromStdString(ScancodeText(parsed.code->scancode))
                                 : QString());
}

void NewFromCodeDialog::ShowFieldsOfScancode() {
  const ParsedCode parsed = ChosenCode();
  fields_->setText(parsed.code ? QString::fromStdString(FieldsText(*parsed.code)) : QString());
}

void NewFromCodeDialog::ProtocolChanged() {
  const auto protocol = IrProtocolByName(protocol_->currentText().toStdString());
  if (protocol) {
    const IrCode example{*protocol, kExampleScancode & ScancodeMask(*protocol)};
    fields_->setPlaceholderText(QString::fromStdString(FieldsText(example)));
  }
  // The code typed stays; the other box shows it in the new protocol.
  if (fields_typed_last_) {
    ShowScancodeOfFields();
  } else {
    ShowFieldsOfScancode();
  }
}

std::string NewFromCodeDialog::DurationsText() {
  const ParsedCode parsed = ChosenCode();
  problem_->setText(QString::fromStdString(parsed.error));
  if (!parsed.code) return {};
  PulseTrain train;
  for (const std::int32_t us : EncodeTrain(*parsed.code, repeats_->value())) {
    train.durations_us.push_back(us);
  }
  return DurationsTextOf(train);
}

void NewFromCodeDialog::accept() {
  const std::string durations = DurationsText();
  if (durations.empty()) {
    QLineEdit* typed = fields_typed_last_ ? fields_ : scancode_;
    typed->setFocus();
    typed->selectAll();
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
