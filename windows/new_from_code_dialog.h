// "New from code...": a small dialog that makes a pulse train from a code (a
// protocol the encoder knows, a scancode, repeats) and hands it on as a
// durations text, as a user would paste it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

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

  QComboBox* protocol = nullptr;
  QLineEdit* scancode = nullptr;
  QSpinBox* repeats = nullptr;
  QLabel* problem = nullptr;

 signals:
  void Chosen(const std::string& durations_text);
};

// Opens the dialog over `parent` without waiting for it; `chosen` gets the
// durations text once the user has made a code of it. Cancel calls nothing.
NewFromCodeDialog* OpenNewFromCodeDialog(QWidget* parent,
                                         std::function<void(const std::string&)> chosen);

}  // namespace tavik
