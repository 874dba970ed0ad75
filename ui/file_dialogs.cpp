// The file dialogs.
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "ui/window_state.h"

namespace tavik {
namespace {

// The dialog itself appends the suffix to a typed name; doing it here as well
// gives every path the same rule, whichever dialog (or test) chose it.
QString WithSuffix(const QString& path, const QString& suffix) {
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

}  // namespace

FileDialogChoice ShowFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.start_dir, request.filter);
  const bool save = request.kind == FileDialogKind::kSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) {
    // The dialog's own suffix follows the chosen filter, so that the name it
    // asks about before replacing a file is the name that will be written.
    const auto follow = [&dialog, &request](const QString& filter) {
      const QString suffix = SuffixOfFilter(filter);
      dialog.setDefaultSuffix(suffix.isEmpty() ? request.default_suffix : suffix);
    };
    follow(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    if (!request.suggested_name.isEmpty()) dialog.selectFile(request.suggested_name);
  }
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  return {chosen.first(), dialog.selectedNameFilter()};
}

FileDialogChoice ChooseFile(FileDialogRequest request,
                            const std::function<FileDialogChoice(const FileDialogRequest&)>& ask) {
  if (!request.remember_as.isEmpty()) {
    const QString last = LastFileFolder(request.remember_as);
    if (!last.isEmpty()) request.start_dir = last;
  }
  if (request.kind == FileDialogKind::kSave) {
    request.suggested_name = SuggestedName(request.default_suffix);
  }
  FileDialogChoice choice = ask(request);
  if (request.kind == FileDialogKind::kSave) {
    const QString suffix = SuffixOfFilter(choice.filter);
    choice.path = WithSuffix(choice.path, suffix.isEmpty() ? request.default_suffix : suffix);
  }
  if (choice.path.isEmpty()) return choice;
  if (request.kind == FileDialogKind::kOpen) {
    CountAsOpened(choice.path, request.remember_as);
  } else if (!request.remember_as.isEmpty()) {
    KeepFileFolder(request.remember_as, QFileInfo(choice.path).absolutePath());
  }
  return choice;
}

QString SuffixOfFilter(const QString& filter) {
  static const QRegularExpression first_pattern(QStringLiteral("\\(\\s*\\*\\.([^\\s*?\\[\\])]+)"));
  const QRegularExpressionMatch match = first_pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : QString();
}

void CountAsOpened(const QString& path, const QString& remember_as) {
  const QFileInfo file(path);
  if (!remember_as.isEmpty()) KeepFileFolder(remember_as, file.absolutePath());
  KeepOpenedFile(file.absoluteFilePath());
}

}  // namespace tavik
