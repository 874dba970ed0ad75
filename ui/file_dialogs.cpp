// The file dialogs.
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "ui/window_state.h"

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
  if (!request.suggested_name.isEmpty()) dialog.selectFile(request.suggested_name);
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

// The file opened last, named for a file of `suffix`.
QString SuggestedName(const QString& suffix) {
  const QFileInfo opened(LastOpenedFile());
  if (opened.fileName().isEmpty()) return {};
  return suffix.isEmpty() ? opened.fileName() : opened.completeBaseName() + QChar('.') + suffix;
}

QString Choose(QWidget* parent, FileDialogRequest request) {
  if (!request.remember_as.isEmpty()) {
    const QString last = LastFileFolder(request.remember_as);
    if (!last.isEmpty()) request.start_dir = last;
  }
  if (request.kind == FileDialogKind::kSave) {
    request.suggested_name = SuggestedName(request.default_suffix);
  }
  const QString chosen = WithDefaultSuffix(Hook() ? Hook()(request) : ShowDialog(parent, request),
                                           request.default_suffix);
  if (chosen.isEmpty()) return chosen;
  const QFileInfo file(chosen);
  if (!request.remember_as.isEmpty()) KeepFileFolder(request.remember_as, file.absolutePath());
  if (request.kind == FileDialogKind::kOpen) KeepOpenedFile(file.absoluteFilePath());
  return chosen;
}

}  // namespace

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& default_suffix, const QString& start_dir,
                       const QString& remember_as) {
  return Choose(parent,
                {FileDialogKind::kSave, title, filter, default_suffix, start_dir, remember_as, {}});
}

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& start_dir, const QString& remember_as) {
  return Choose(parent,
                {FileDialogKind::kOpen, title, filter, QString(), start_dir, remember_as, {}});
}

void SetFileDialogHook(FileDialogHook hook) {
  Hook() = std::move(hook);
}

}  // namespace tavik
