// The capture list as a table for a view: one row per capture, the texts
// worked out once when the capture was added (decode/capture_row.h), so a
// paint or a scroll never decodes anything.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>
#include <string>
#include <vector>

#include "decode/capture_row.h"

namespace tavik {

class CaptureTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kSource, kCarrier, kDurations, kFrames, kCodes, kBytes, kKey, kColumns };
  // Called in place of renaming when the view commits a key name, so that the
  // owner can make the change undoable; renames at once when unset.
  using RenameHook = std::function<void(int row, std::string key)>;

  explicit CaptureTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  [[nodiscard]] const std::vector<CaptureRow>& Rows() const { return rows_; }
  void SetRenameHook(RenameHook hook) { rename_hook_ = std::move(hook); }

  void Append(CaptureRow row);
  void Insert(int at, CaptureRow row);
  [[nodiscard]] CaptureRow Take(int row);
  void SetKey(int row, std::string key);
  // Replaces every row (a remote opened).
  void Reset(std::vector<CaptureRow> rows);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  std::vector<CaptureRow> rows_;
  RenameHook rename_hook_;
};

// The rows whose key name, codes or source hold the filter text, in any case.
class CaptureFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit CaptureFilter(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}
  void SetText(const QString& text);

 protected:
  [[nodiscard]] bool filterAcceptsRow(int source_row,
                                      const QModelIndex& source_parent) const override;

 private:
  std::string needle_;  // lower case
};

// "38.0 kHz"; empty for none.
[[nodiscard]] QString CarrierText(const std::optional<int>& carrier_hz);

}  // namespace tavik
