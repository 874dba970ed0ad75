// The log's context menu: copy, select all, clear and save.
#include <QFile>
#include <QPlainTextEdit>

#include "app/main_window.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/program_paths.h"
#include "base/regular_file.h"
#include "ui/dialogs.h"
#include "ui/file_dialogs.h"

namespace tavik {

void TForm1::Copy1Click() {
  m->copy();
}

void TForm1::SelectAll1Click() {
  m->selectAll();
}

void TForm1::ClearLog1Click() {
  if (QuestionBox(QStringLiteral("Clear the log?")) == IDYES) m->clear();
}

void TForm1::SaveLogAs1Click() {
  const QString path = ChooseSaveFile(
      this, QStringLiteral("Save log as"), QStringLiteral("Text files (*.txt);;All files (*)"),
      QStringLiteral("txt"), QString::fromStdString(ProgramDir), QStringLiteral("Logs"));
  if (!path.isEmpty()) SaveLog(path);
}

void TForm1::SaveLog(const QString& path) const {
  const std::string reason =
      ReplaceRegularFile(QFile::encodeName(path).toStdString(), m->toPlainText().toStdString());
  if (!reason.empty())
    throw CommandError(FillPattern(kUnableToWritePattern, {path.toStdString()}), reason);
}

}  // namespace tavik
