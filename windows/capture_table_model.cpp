// The capture list's table and its filter.
#include "windows/capture_table_model.h"

#include <algorithm>
#include <cctype>

namespace tavik {
namespace {

constexpr const char* kHeaders[CaptureTableModel::kColumns] = {
    "Time", "Source", "Carrier", "Durations", "Frames", "Codes", "Bytes per frame", "Key"};

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether `haystack` holds `needle` (lower case), ignoring the case of ASCII letters.
bool HoldsIgnoringCase(const std::string& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == b;
                     }) != haystack.end();
}

}  // namespace

QString CarrierText(const std::optional<int>& carrier_hz) {
  if (!carrier_hz) return {};
  return QStringLiteral("%1 kHz").arg(*carrier_hz / 1000.0, 0, 'f', 1);
}

void CaptureTableModel::Append(CaptureRow row) {
  Insert(static_cast<int>(rows_.size()), std::move(row));
}

void CaptureTableModel::Insert(int at, CaptureRow row) {
  beginInsertRows({}, at, at);
  rows_.insert(rows_.begin() + at, std::move(row));
  endInsertRows();
}

CaptureRow CaptureTableModel::Take(int row) {
  beginRemoveRows({}, row, row);
  CaptureRow taken = std::move(rows_[static_cast<std::size_t>(row)]);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  return taken;
}

void CaptureTableModel::SetKey(int row, std::string key) {
  rows_[static_cast<std::size_t>(row)].key = std::move(key);
  const QModelIndex changed = index(row, kKey);
  emit dataChanged(changed, changed);
}

void CaptureTableModel::Reset(std::vector<CaptureRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int CaptureTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CaptureTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant CaptureTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const CaptureRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case kTime:
      return Text(row.time);
    case kSource:
      return Text(row.source);
    case kCarrier:
      return CarrierText(row.carrier_hz);
    case kDurations:
      return static_cast<qulonglong>(row.decoded.durations_ms.size());
    case kFrames:
      return static_cast<qulonglong>(row.decoded.frames.size());
    case kCodes:
      return Text(row.codes_text);
    case kBytes:
      return Text(row.frame_bytes_text);
    case kKey:
      return Text(row.key);
    default:
      return {};
  }
}

QVariant CaptureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section >= 0 && section < kColumns ? QString::fromLatin1(kHeaders[section]) : QVariant();
  return section + 1;
}

Qt::ItemFlags CaptureTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == kKey) flags |= Qt::ItemIsEditable;
  return flags;
}

bool CaptureTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kKey || role != Qt::EditRole) return false;
  std::string key = value.toString().trimmed().toStdString();
  if (key == rows_[static_cast<std::size_t>(index.row())].key) return true;
  if (rename_hook_) {
    rename_hook_(index.row(), std::move(key));
  } else {
    SetKey(index.row(), std::move(key));
  }
  return true;
}

void CaptureFilter::SetText(const QString& text) {
  needle_ = Lower(text.trimmed().toStdString());
  // One new layout: filtering row by row would announce every run of rows
  // that comes or goes, thousands of them in a long list.
  invalidate();
}

bool CaptureFilter::filterAcceptsRow(int source_row, const QModelIndex&) const {
  if (needle_.empty()) return true;
  const auto* model = static_cast<const CaptureTableModel*>(sourceModel());
  const CaptureRow& row = model->Rows()[static_cast<std::size_t>(source_row)];
  return HoldsIgnoringCase(row.key, needle_) || HoldsIgnoringCase(row.codes_text, needle_) ||
         HoldsIgnoringCase(row.source, needle_);
}

}  // namespace tavik
