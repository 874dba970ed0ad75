// The file dialogs: what a window asks, the real dialog, and the rules every
// choice follows whoever answers it.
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

// The real dialog for `request`, modal; an empty path when the user cancelled.
// A save dialog asks before it replaces an existing file. Window thread only.
FileDialogChoice ShowFileDialog(QWidget* parent, const FileDialogRequest& request);

// Settles `request` (the folder last used for its kind of file, the name a save
// offers), has `ask` answer it, and settles the answer: a saved file name
// without a suffix of its own gets the suffix of the chosen filter (its first
// pattern "*.<suffix>"), or ".<default_suffix>" when that filter names none
// ("All files (*)"); the folder chosen is remembered for the kind of file.
FileDialogChoice ChooseFile(FileDialogRequest request,
                            const std::function<FileDialogChoice(const FileDialogRequest&)>& ask);

// The suffix a filter entry names in its first pattern: "pronto" for
// "Pronto hex (*.pronto)", empty for "All files (*)" or "*.* (*)".
[[nodiscard]] QString SuffixOfFilter(const QString& filter);

// Counts `path` as a file the user opened in a dialog for files of kind
// `remember_as` (empty for none): the next save offers its name, and that kind's
// dialogs start in its folder. For a file opened another way (the command line).
void CountAsOpened(const QString& path, const QString& remember_as);

}  // namespace tavik
