// The shared frame of the report windows.
#include "windows/report_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/accessibility.h"
#include "ui/window_state.h"
#include "windows/marked_rows_model.h"

namespace tavik {

ReportWindow::ReportWindow(const QString& title, const QString& geometry_key, QWidget* parent)
    : QWidget(parent, Qt::Window), geometry_key_(geometry_key) {
  AnnounceWindowsAsWindows();
  setWindowTitle(title);
  setAccessibleName(title);
  body_ = new QVBoxLayout(this);
  copy_button = new QPushButton(QStringLiteral("&Copy as text"), this);
  copy_button->setAccessibleName(QStringLiteral("Copy as text"));
  close_button = new QPushButton(QStringLiteral("C&lose"), this);
  close_button->setAccessibleName(QStringLiteral("Close"));
  connect(copy_button, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(Text()); });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
}

ReportWindow::~ReportWindow() {
  if (isVisible()) SaveGeometry(this, geometry_key_);
}

void ReportWindow::FinishLayout() {
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy_button);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  body_->addLayout(buttons);
  resize(760, 520);
  RestoreGeometry(this, geometry_key_);
}

QLabel* ReportWindow::ValueLabel(const QString& name, const std::string& text) {
  auto* label = new QLabel(this);
  label->setAccessibleName(name);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SetLabelText(label, QString::fromStdString(text));
  return label;
}

QTableView* ReportWindow::AddTable(MarkedRowsModel* model, const QString& name) {
  auto* table = new QTableView(this);
  table->setModel(model);
  table->setAccessibleName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setTabKeyNavigation(false);  // Tab walks the window's controls, arrows the cells
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

void ReportWindow::closeEvent(QCloseEvent* event) {
  SaveGeometry(this, geometry_key_);
  event->accept();
}

// Escape closes the window wherever the focus is, as in a dialog.
void ReportWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close_button->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavik
