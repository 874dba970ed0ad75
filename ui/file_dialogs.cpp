// The file dialogs.
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace tavik {
namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

QString ShowDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.start_dir, request.filter);
  const bool save = request.kind == FileDialogKind::kSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.default_suffix);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

// The dialog itself appends the suffix to a typed name; doing it here as well
// gives every path the same rule, whichever dialog (or test) chose it.
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || suffix.isEmpty()) return path;
  if (QFileInfo(path).fileName().contains(QChar('.'))) return path;
  return path + QChar('.') + suffix;
}

QString Choose(QWidget* parent, const FileDialogRequest& request) {
  const QString chosen = Hook() ? Hook()(request) : ShowDialog(parent, request);
  return WithDefaultSuffix(chosen, request.default_suffix);
}

}  // namespace

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& default_suffix, const QString& start_dir) {
  return Choose(parent, {FileDialogKind::kSave, title, filter, default_suffix, start_dir});
}

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& start_dir) {
  return Choose(parent, {FileDialogKind::kOpen, title, filter, QString(), start_dir});
}

void SetFileDialogHook(FileDialogHook hook) {
  Hook() = std::move(hook);
}

}  // namespace tavik
