// The frame the compare and press-check windows share: a top-level window of
// its own with "Copy as text" and "Close" at its foot, Escape closing it, and
// its place kept between runs.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace tavik {

class MarkedRowsModel;

class ReportWindow : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  // What "Copy as text" puts on the clipboard.
  [[nodiscard]] virtual QString Text() const = 0;
  ~ReportWindow() override;

  QPushButton* copy_button = nullptr;
  QPushButton* close_button = nullptr;

 protected:
  ReportWindow(const QString& title, const QString& geometry_key, QWidget* parent);
  // Adds the buttons under what the window laid out in Body() and gives it its place.
  void FinishLayout();
  [[nodiscard]] QVBoxLayout* Body() const { return body_; }
  // A label showing `text`, which a screen reader reads under `name`; it can be selected.
  QLabel* ValueLabel(const QString& name, const std::string& text);
  // A read-only table of `model`, named for screen readers.
  QTableView* AddTable(MarkedRowsModel* model, const QString& name);

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString geometry_key_;
  QVBoxLayout* body_ = nullptr;
};

}  // namespace tavik
