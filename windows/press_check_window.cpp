// The press-check window: the check in words and three marked tables.
#include "windows/press_check_window.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "base/text.h"
#include "ui/accessibility.h"
#include "windows/marked_rows_model.h"

namespace tavik {
PressCheckWindow::PressCheckWindow(std::vector<ComparedCapture> captured_presses, QWidget* parent)
    : ReportWindow(QStringLiteral("Check presses"), QStringLiteral("CheckPresses"), parent) {
  DecodedCaptures decoded = DecodeCaptures(captured_presses);
  names_ = std::move(decoded.names);
  check_ = CheckPresses(decoded.captures);
  layout_ = LayOutPressCheck(names_, check_);

  summary = ValueLabel(QStringLiteral("Summary"), layout_.summary);
  code = ValueLabel(QStringLiteral("Majority code"), layout_.code);
  bits = ValueLabel(QStringLiteral("Majority bits"), layout_.bits);
  bits->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  widest = ValueLabel(QStringLiteral("Widest spread"), layout_.widest);

  presses_model = new MarkedRowsModel({QStringLiteral("Press"), QStringLiteral("Code"),
                                       QStringLiteral("Bits"), QStringLiteral("Stands out")},
                                      QStringLiteral("stands out"), this);
  presses = AddTable(presses_model, QStringLiteral("Presses"));
  spread_model = new MarkedRowsModel(
      {QStringLiteral("Duration"), QStringLiteral("Min"), QStringLiteral("Mean"),
       QStringLiteral("Max"), QStringLiteral("Spread"), QStringLiteral("Wide")},
      QStringLiteral("wide"), this);
  spread = AddTable(spread_model, QStringLiteral("Duration spread"));
  outliers_model = new MarkedRowsModel({QStringLiteral("Press"), QStringLiteral("Place"),
                                        QStringLiteral("What"), QStringLiteral("Outlier")},
                                       QStringLiteral("outlier"), this);
  outliers = AddTable(outliers_model, QStringLiteral("Outliers"));
  ShowPresses(decoded.captures);
  ShowSpread();
  ShowOutliers();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Code:"), code);
  form->addRow(QStringLiteral("Bits:"), bits);
  form->addRow(QStringLiteral("Widest spread:"), widest);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(presses);
  split->addWidget(outliers);
  split->addWidget(spread);
  split->setChildrenCollapsible(false);
  Body()->addWidget(summary);
  Body()->addLayout(form);
  Body()->addWidget(split, 1);
  FinishLayout();
  setTabOrder(presses, outliers);
  setTabOrder(outliers, spread);
  setTabOrder(spread, copy_button);
  setTabOrder(copy_button, close_button);
}

QString PressCheckWindow::Text() const {
  return QString::fromStdString(PressCheckText(names_, check_, layout_));
}

void PressCheckWindow::ShowPresses(const std::vector<DecodedCapture>& decoded) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(decoded.size());
  for (std::size_t p = 0; p < decoded.size(); ++p) {
    const FrameBits* frame = decoded[p].frames.empty() ? nullptr : &decoded[p].frames.front();
    rows.push_back({EscapeControls(names_[p]),
                    frame && frame->code ? CodeText(*frame->code) : std::string("-"),
                    frame ? GroupedBits(frame->bits) : std::string("-")});
  }
  presses_model->SetRows(std::move(rows), layout_.stands_out);
}

void PressCheckWindow::ShowSpread() {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(check_.spread.size());
  for (std::size_t place = 0; place < check_.spread.size(); ++place) {
    rows.push_back(SpreadRowCells(check_, place));
  }
  spread_model->SetRows(std::move(rows), layout_.spread_marked);
}

void PressCheckWindow::ShowOutliers() {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(check_.outliers.size());
  for (const PressOutlier& outlier : check_.outliers) {
    rows.push_back(OutlierRowCells(names_, outlier));
  }
  outliers_model->SetRows(std::move(rows), std::vector<bool>(check_.outliers.size(), true));
}

}  // namespace tavik
