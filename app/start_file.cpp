// Opening the timing file named on the command line, as "Open Graph" opens a
// file the user picked.
#include "app/start_file.h"

#include <QFileInfo>

#include "base/regular_file.h"
#include "ui/dialogs.h"
#include "windows/decode_line_window.h"

namespace tavik {

namespace {

// Why the file cannot be opened, or an empty text when it can. Only a regular
// file is read, so a FIFO or a device named by mistake cannot block the start.
QString ReadProblem(const QString& path) {
  if (QFileInfo(path).isDir())
    return QStringLiteral("\"%1\" is a folder, not a timing file.").arg(path);
  const FileText file = ReadRegularFile(path.toStdString());
  if (file.missing) return QStringLiteral("The timing file \"%1\" does not exist.").arg(path);
  if (!file.error.empty()) return TimingFileUnreadable(path, file.error);
  return {};
}

}  // namespace

void OpenTimingFileAtStart(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const QString problem = ReadProblem(file);
  if (!problem.isEmpty()) {
    ErrorBox(problem);
    return;
  }
  Form3->ShowAndRaise();
  RunGuarded([&] { Form3->OpenTimingFile(QFileInfo(file).absoluteFilePath()); });
}

}  // namespace tavik
