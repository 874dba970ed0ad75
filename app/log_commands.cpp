// The log's context menu: clearing and saving the log.
#include <QFile>
#include <QPlainTextEdit>

#include "app/main_window.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/regular_file.h"
#include "ui/file_dialogs.h"
#include "ui/prompts.h"

namespace tavik {

void MainWindow::ClearLog() {
  if (prompts_.QuestionBox(QStringLiteral("Clear the log?")) == IDYES) log_->clear();
}

void MainWindow::SaveLogAs() {
  const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Save log as"),
                                               QStringLiteral("Text files (*.txt);;All files (*)"),
                                               QStringLiteral("txt"), QStringLiteral("Logs"));
  if (!path.isEmpty()) SaveLog(path);
}

void MainWindow::SaveLog(const QString& path) const {
  const std::string reason =
      ReplaceRegularFile(QFile::encodeName(path).toStdString(), log_->toPlainText().toStdString());
  if (!reason.empty())
    throw CommandError(FillPattern(kUnableToWritePattern, {path.toStdString()}), reason);
}

}  // namespace tavik
