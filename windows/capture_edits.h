// The capture list's undoable edits, and the key name editor with its
// completion over the Linux key names.
#pragma once

#include <QStyledItemDelegate>
#include <QUndoCommand>
#include <string>
#include <utility>
#include <vector>

#include "windows/capture_table_model.h"

namespace tavik {

// Removes rows; undo puts them back where they stood.
class RemoveCapturesCommand : public QUndoCommand {
 public:
  // `rows` in any order, each once.
  RemoveCapturesCommand(CaptureTableModel& model, std::vector<int> rows);
  void redo() override;
  void undo() override;

 private:
  CaptureTableModel& model_;
  std::vector<int> rows_;  // ascending
  std::vector<CaptureRow> removed_;
};

// Gives a row another key name.
class RenameCaptureCommand : public QUndoCommand {
 public:
  RenameCaptureCommand(CaptureTableModel& model, int row, std::string key);
  void redo() override;
  void undo() override;

 private:
  CaptureTableModel& model_;
  int row_;
  std::string old_key_;
  std::string new_key_;
};

// The key column's editor: a line that takes no blanks (a key name is one word
// in a remote file and in LIRC) and completes Linux key names as they are typed.
class KeyNameDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
};

}  // namespace tavik
