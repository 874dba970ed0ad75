// Opening the timing file named on the command line, as "Open Graph" opens a
// file the user picked.
#include "app/start_file.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "base/regular_file.h"
#include "ui/file_dialogs.h"
#include "ui/prompts.h"
#include "windows/decode_line_window.h"

namespace tavik {

namespace {

// Why the file cannot be opened, or an empty text when it can. Only a regular
// file is read, so a FIFO or a device named by mistake cannot block the start.
QString ReadProblem(const std::string& path) {
  const QString shown = QFile::decodeName(path.c_str());
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored))
    return QStringLiteral("\"%1\" is a folder, not a timing file.").arg(shown);
  const FileText file = ReadRegularFile(path);
  if (file.missing) return QStringLiteral("The timing file \"%1\" does not exist.").arg(shown);
  if (!file.error.empty()) return TimingFileUnreadable(shown, file.error);
  return {};
}

}  // namespace

// The name stays in the bytes it came in: a QString holds only what is valid
// UTF-8, so a name that is not (Latin-1 from an older system, say) would be
// changed on its way and name a file that does not exist. Only the texts
// shown to the user are decoded.
void OpenTimingFileAtStart(DecodeLineWindow& window, Prompts& prompts, const std::string& path) {
  const QString problem = ReadProblem(path);
  if (!problem.isEmpty()) {
    prompts.ErrorBox(problem);
    return;
  }
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(path, ignored).string();
  window.ShowAndRaise();
  const std::string opened = absolute.empty() ? path : absolute;
  prompts.RunGuarded([&] { window.OpenTimingFile(opened); });
  // As a file picked in the open dialog: the next save offers its name, and the
  // timing files' dialog starts in its folder.
  if (!window.FileName().isEmpty())
    CountAsOpened(QFile::decodeName(opened.c_str()), DecodeLineWindow::kTimingFileFolder);
}

}  // namespace tavik
