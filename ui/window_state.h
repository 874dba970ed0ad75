// Windows that come back where and as large as the user left them, and file
// dialogs that come back to the folders last used, from a per-user state file:
// <user's config folder>/tavik/window-state.ini. The program's settings file is
// kept apart: this one holds only what the user left, not what they configured.
#pragma once

#include <QString>

class QWidget;

namespace tavik {

// Where the state file lives ($XDG_CONFIG_HOME, usually ~/.config, then tavik/).
[[nodiscard]] QString WindowStateFilePath();

// Gives a top-level window the position, size and maximized state saved under
// `key` ("MainWindow", "DecodeLine", "Graph", ...). Call it before the window
// is first shown, after its specified and smallest sizes are set. A missing
// or unreadable file, one that is no regular file, a value that does not
// parse, a size below the window's smallest, or a place that no screen shows
// changes nothing and returns false.
bool RestoreGeometry(QWidget* window, const QString& key);

// Saves the window's position, size (its normal size when maximized) and
// maximized state under `key`. Call it when the user closes or hides the
// window. A file that cannot be written, or is no regular file, is passed
// over silently.
void SaveGeometry(const QWidget* window, const QString& key);

// The folder last used in a file dialog for one kind of file ("TimingFiles",
// "Logs", ...), or empty when none was kept or it is no folder any more.
[[nodiscard]] QString LastFileFolder(const QString& file_type);
void KeepFileFolder(const QString& file_type, const QString& folder);

// The file last chosen in an open dialog, of whatever kind; empty when none.
[[nodiscard]] QString LastOpenedFile();
void KeepOpenedFile(const QString& path);

}  // namespace tavik
