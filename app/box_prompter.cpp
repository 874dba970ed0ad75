// Core messages shown through the program's message boxes.
#include "app/box_prompter.h"

#include <QString>

#include "app/dialogs.h"

namespace tavik {

void BoxPrompter::ShowError(const std::string& text) {
  ErrorBox(QString::fromStdString(text));
}

bool BoxPrompter::AskYesNo(const std::string& question) {
  return QuestionBox(QString::fromStdString(question)) == IDYES;
}

}  // namespace tavik
