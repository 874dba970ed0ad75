// Several presses of one key checked against each other: the code and bits
// most presses read and whether every press agrees, each duration's spread
// with the widest named, and the presses that stand out with the reason.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "decode/compared_capture.h"
#include "decode/press_check_layout.h"
#include "windows/report_window.h"

class QLabel;
class QTableView;

namespace tavik {

class MarkedRowsModel;

class PressCheckWindow : public ReportWindow {
  Q_OBJECT

 public:
  explicit PressCheckWindow(std::vector<ComparedCapture> presses, QWidget* parent = nullptr);

  [[nodiscard]] const PressConsistency& Check() const { return check_; }
  [[nodiscard]] QString Text() const override;

  QLabel* summary = nullptr;
  QLabel* code = nullptr;
  QLabel* bits = nullptr;
  QLabel* widest = nullptr;
  QTableView* presses = nullptr;  // one row a press, those that stand out marked
  QTableView* spread = nullptr;   // one row a duration of the key frame
  QTableView* outliers = nullptr;
  MarkedRowsModel* presses_model = nullptr;
  MarkedRowsModel* spread_model = nullptr;
  MarkedRowsModel* outliers_model = nullptr;

 private:
  void ShowPresses(const std::vector<DecodedCapture>& decoded);
  void ShowSpread();
  void ShowOutliers();

  std::vector<std::string> names_;
  PressConsistency check_;
  PressCheckLayout layout_;
};

}  // namespace tavik
