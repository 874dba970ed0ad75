// The rows of a table, the marked ones told apart three ways.
#include "windows/marked_rows_model.h"

#include <QBrush>
#include <QFont>

namespace tavik {

MarkedRowsModel::MarkedRowsModel(QStringList headers, QString mark_word, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), mark_word_(std::move(mark_word)) {}

void MarkedRowsModel::SetRows(std::vector<std::vector<std::string>> rows,
                              std::vector<bool> marked) {
  beginResetModel();
  rows_ = std::move(rows);
  marked_ = std::move(marked);
  marked_.resize(rows_.size(), false);
  endResetModel();
}

bool MarkedRowsModel::IsMarked(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < marked_.size() &&
         marked_[static_cast<std::size_t>(row)];
}

int MarkedRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MarkedRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant MarkedRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const bool marked = marked_[row];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const auto column = static_cast<std::size_t>(index.column());
      if (index.column() == columnCount() - 1) return marked ? mark_word_ : QString();
      return column < rows_[row].size() ? QString::fromStdString(rows_[row][column]) : QString();
    }
    case Qt::BackgroundRole:
      return marked ? QVariant(QBrush(kMarkedBackground)) : QVariant();
    case Qt::ForegroundRole:
      return marked ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::FontRole: {
      if (!marked) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default:
      return {};
  }
}

QVariant MarkedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < headers_.size() ? headers_[section] : QVariant();
}

}  // namespace tavik
