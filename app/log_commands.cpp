// The log's context menu: copy, select all, clear and save.
#include <QFile>
#include <QPlainTextEdit>

#include "app/dialogs.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/message_pattern.h"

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
  const QString path =
      ChooseSaveFile(this, QStringLiteral("Save log as"),
                     QStringLiteral("Text files (*.txt);;All files (*)"), QStringLiteral("txt"));
  if (!path.isEmpty()) SaveLog(path);
}

void TForm1::SaveLog(const QString& path) const {
  const QByteArray text = m->toPlainText().toUtf8();
  if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                           std::string_view(text.constData(), std::size_t(text.size())))) {
    throw CommandError(FillPattern(kUnableToWritePattern, {path.toStdString()}));
  }
}

}  // namespace tavik
