// A table of text rows, some of them marked: a colour a sighted user sees at a
// glance, bold for one who tells colours apart poorly, and a word in the last
// column that a screen reader reads out.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <string>
#include <vector>

namespace tavik {

// The background of everything marked as differing or standing out.
inline const QColor kMarkedBackground{255, 214, 102};

class MarkedRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The last header names the column that says why a row is marked.
  MarkedRowsModel(QStringList headers, QString mark_word, QObject* parent);

  // Each row has a cell for every header but the last, which the mark fills.
  void SetRows(std::vector<std::vector<std::string>> rows, std::vector<bool> marked);

  [[nodiscard]] bool IsMarked(int row) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

 private:
  QStringList headers_;
  QString mark_word_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<bool> marked_;
};

}  // namespace tavik
