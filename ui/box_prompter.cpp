// Core messages shown through the program's message boxes.
#include "ui/box_prompter.h"

#include <QString>

#include "ui/prompts.h"

namespace tavik {

void BoxPrompter::ShowError(const std::string& text) {
  prompts_.ErrorBox(QString::fromStdString(text));
}

bool BoxPrompter::AskYesNo(const std::string& question) {
  return prompts_.QuestionBox(QString::fromStdString(question)) == IDYES;
}

}  // namespace tavik
