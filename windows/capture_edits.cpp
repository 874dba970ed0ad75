// Undoable edits of the capture list and its key name editor.
#include "windows/capture_edits.h"

#include <QCompleter>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <algorithm>

#include "decode/linux_key_names.h"

namespace tavik {
namespace {

QStringList KeyNameList() {
  QStringList names;
  for (const std::string_view name : LinuxKeyNames())
    names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  return names;
}

}  // namespace

RemoveCapturesCommand::RemoveCapturesCommand(CaptureTableModel& model, std::vector<int> rows)
    : model_(model), rows_(std::move(rows)) {
  std::sort(rows_.begin(), rows_.end());
  setText(rows_.size() == 1 ? QStringLiteral("Delete capture")
                            : QStringLiteral("Delete %1 captures").arg(rows_.size()));
}

void RemoveCapturesCommand::redo() {
  removed_.clear();
  removed_.reserve(rows_.size());
  // From the last, so that the rows still to go keep their places.
  for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) removed_.push_back(model_.Take(*row));
  std::reverse(removed_.begin(), removed_.end());
}

void RemoveCapturesCommand::undo() {
  for (std::size_t i = 0; i < rows_.size(); ++i) model_.Insert(rows_[i], std::move(removed_[i]));
  removed_.clear();
}

RenameCaptureCommand::RenameCaptureCommand(CaptureTableModel& model, int row, std::string key)
    : model_(model),
      row_(row),
      old_key_(model.Rows()[static_cast<std::size_t>(row)].key),
      new_key_(std::move(key)) {
  setText(QStringLiteral("Rename to %1").arg(QString::fromStdString(new_key_)));
}

void RenameCaptureCommand::redo() {
  model_.SetKey(row_, new_key_);
}

void RenameCaptureCommand::undo() {
  model_.SetKey(row_, old_key_);
}

QWidget* KeyNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setAccessibleName(QStringLiteral("Key name"));
  editor->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[^\\s\\x00-\\x1F\\x7F]*")), editor));
  // One list for every editor: the names never change while the program runs.
  static const QStringList names = KeyNameList();
  auto* completer = new QCompleter(names, editor);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setModelSorting(QCompleter::UnsortedModel);
  editor->setCompleter(completer);
  return editor;
}

}  // namespace tavik
