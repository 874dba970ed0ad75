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

// What the user chose.
struct FileDialogChoice {
  // Empty when the user cancelled.
  QString path;
  // The entry of the request's filter chosen with it ("Text files (*.txt)").
  QString filter;
};

// Asks the user for a file to write. A save dialog asks before it replaces an
// existing file. Returns the chosen path, or an empty text when the user
// cancelled. A file name without a suffix of its own gets the suffix of the
// chosen filter (its first pattern "*.<suffix>"), or ".<default_suffix>" when
// that filter names none ("All files (*)"). Window thread only.
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& default_suffix, const QString& start_dir = {},
                       const QString& remember_as = {});

// ChooseSaveFile for a file that can be written in several formats, one filter
// each: also returns the chosen filter, which decides the format.
FileDialogChoice ChooseSaveFileAndFilter(QWidget* parent, const QString& title,
                                         const QString& filter, const QString& default_suffix,
                                         const QString& start_dir = {},
                                         const QString& remember_as = {});

// Asks the user for an existing file to read. Returns its path, or an empty
// text when the user cancelled. Window thread only.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                       const QString& start_dir = {}, const QString& remember_as = {});

// The suffix a filter entry names in its first pattern: "pronto" for
// "Pronto hex (*.pronto)", empty for "All files (*)" or "*.* (*)".
[[nodiscard]] QString SuffixOfFilter(const QString& filter);

// Counts `path` as a file the user opened in a dialog for files of kind
// `remember_as` (empty for none): the next save offers its name, and that kind's
// dialogs start in its folder. For a file opened another way (the command line).
void CountAsOpened(const QString& path, const QString& remember_as);

// Receives the request in place of a real dialog, with its start folder and
// suggested name settled, and returns what was "chosen"
// (an empty path for a cancel). The suffix rule above is applied to what it
// returns, and the folder remembered. An empty hook puts the real dialogs back. Window thread only.
using FileDialogHook = std::function<FileDialogChoice(const FileDialogRequest& request)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace tavik
