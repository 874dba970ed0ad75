// Two or more captures side by side: per frame the bits and bytes of each in
// rows aligned under each other, the places that differ marked, and below
// their durations aligned index by index with the differences marked.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "decode/compared_capture.h"
#include "decode/comparison_layout.h"
#include "windows/report_window.h"

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace tavik {

class MarkedRowsModel;

class CaptureCompareWindow : public ReportWindow {
  Q_OBJECT

 public:
  explicit CaptureCompareWindow(std::vector<ComparedCapture> captures, QWidget* parent = nullptr);

  [[nodiscard]] const ComparisonLayout& Layout() const { return layout_; }
  [[nodiscard]] QString Text() const override;

  QLabel* summary = nullptr;
  QPlainTextEdit* bits = nullptr;  // the frames' bits and bytes, the differing places marked
  QTableView* durations = nullptr;
  MarkedRowsModel* durations_model = nullptr;

 private:
  void ShowBits();
  void ShowDurations();

  std::vector<std::string> names_;
  ComparisonLayout layout_;
};

}  // namespace tavik
