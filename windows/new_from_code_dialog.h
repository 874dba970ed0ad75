// "New from code...": a small dialog that makes a pulse train from a code (a
// protocol the encoder knows, its scancode or its fields, repeats) and hands
// it on as a durations text, as a user would paste it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "decode/ir_encoder.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tavik {

class NewFromCodeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit NewFromCodeDialog(QWidget* parent = nullptr);

  // The durations text of the code chosen, or empty with the reason shown in
  // the dialog when the code is none.
  [[nodiscard]] std::string DurationsText();

  void accept() override;

 signals:
  void Chosen(const std::string& durations_text);

 private:
  // The code the box last typed in gives, or the reason it is none.
  [[nodiscard]] ParsedCode ChosenCode() const;
  // The other box shows the same code, or nothing while there is none.
  void ShowScancodeOfFields();
  void ShowFieldsOfScancode();
  void ProtocolChanged();

  QComboBox* protocol_ = nullptr;
  QLineEdit* scancode_ = nullptr;
  QLineEdit* fields_ = nullptr;
  QSpinBox* repeats_ = nullptr;
  QLabel* problem_ = nullptr;
  bool fields_typed_last_ = false;  // else the scancode was
};

// Opens the dialog over `parent` without waiting for it; `chosen` gets the
// durations text once the user has made a code of it. Cancel calls nothing.
NewFromCodeDialog* OpenNewFromCodeDialog(QWidget* parent,
                                         std::function<void(const std::string&)> chosen);

}  // namespace tavik
