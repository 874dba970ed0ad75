// The file dialogs, behind one seam that tests replace so that a test picks a
// file without a dialog ever opening.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavik {

enum class FileDialogKind { kSave, kOpen };

// What a window asks of the dialog.
struct FileDialogRequest {
  FileDialogKind kind;
  QString title;
  // Qt's filter form: "Text files (*.txt);;All files (*)".
  QString filter;
  // Without the dot ("txt"); empty for none.
  QString default_suffix;
  // Where the dialog starts; empty for the dialog's own choice. For a kind of
  // file named in `remember_as`, this is only the first time's folder: later
  // the dialog starts in the folder last used for that kind.
  QString start_dir;
  // The kind of file ("TimingFiles", "Logs", ...) whose folder is remembered in
  // the window-state file; empty for none.
  QString remember_as;
  // For a save: the name the dialog offers, made from the file opened last
  // (its name with `default_suffix`); empty when nothing was opened yet.
  QString suggested_name;
};

// Asks the user for a file to write. A save dialog asks before it replaces an
// existing file. Returns the chosen path, with ".<default_suffix>" appended
// when its file name has no suffix of its own, or an empty text when the user
// cancelled. Window thread only.
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& default_suffix, const QString& start_dir = {},
                       const QString& remember_as = {});

// Asks the user for an existing file to read. Returns its path, or an empty
// text when the user cancelled. Window thread only.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& start_dir = {}, const QString& remember_as = {});

// Receives the request in place of a real dialog, with its start folder and
// suggested name settled, and returns the path "chosen" (empty for a cancel).
// The default suffix is applied to what it returns, and the folder remembered.
// An empty hook puts the real dialogs back. Window thread only.
using FileDialogHook = std::function<QString(const FileDialogRequest& request)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace tavik
