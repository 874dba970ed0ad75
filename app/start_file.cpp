// Opening the timing file named on the command line, as "Open Graph" opens a
// file the user picked.
#include "app/start_file.h"

#include <QFile>
#include <QFileInfo>

#include "app/dialogs.h"
#include "decode/decode_line_window.h"

namespace tavik {

namespace {

// Why the file cannot be opened, or an empty text when it can.
QString ReadProblem(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("The timing file \"%1\" does not exist.").arg(path);
  if (info.isDir()) return QStringLiteral("\"%1\" is a folder, not a timing file.").arg(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("The timing file \"%1\" cannot be read: %2")
        .arg(path, file.errorString());
  }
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
