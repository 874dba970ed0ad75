// The prompts every implementation shares, and the real ones.
#include "ui/prompts.h"

#include <QApplication>
#include <exception>

namespace tavik {

void Prompts::RunGuarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowStandardError(QString::fromStdString(error.what()));
  }
}

QString Prompts::ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& default_suffix, const QString& remember_as) {
  return Choose(parent, FileDialogKind::kSave, title, filter, default_suffix, remember_as).path;
}

FileDialogChoice Prompts::ChooseSaveFileAndFilter(QWidget* parent, const QString& title,
                                                  const QString& filter,
                                                  const QString& default_suffix,
                                                  const QString& remember_as) {
  return Choose(parent, FileDialogKind::kSave, title, filter, default_suffix, remember_as);
}

QString Prompts::ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                const QString& remember_as) {
  return Choose(parent, FileDialogKind::kOpen, title, filter, QString(), remember_as).path;
}

FileDialogChoice Prompts::Choose(QWidget* parent, FileDialogKind kind, const QString& title,
                                 const QString& filter, const QString& default_suffix,
                                 const QString& remember_as) {
  return ChooseFile(
      {kind, title, filter, default_suffix, program_dir_, remember_as, {}},
      [this, parent](const FileDialogRequest& request) { return AskForFile(parent, request); });
}

void QtPrompts::Beep() {
  QApplication::beep();
}

int QtPrompts::ShowBox(BoxKind kind, const QString& text) {
  return ShowMessageBox(kind, text);
}

FileDialogChoice QtPrompts::AskForFile(QWidget* parent, const FileDialogRequest& request) {
  return ShowFileDialog(parent, request);
}

}  // namespace tavik
