// The Decode Line window TForm3, where one captured pulse train is analysed:
// timer data in, durations, statistics, bits and bytes out, graph windows and
// timing files from here.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "decode/ir_time.h"
#include "windows/row_memo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavik {

// The error text for a timing file that cannot be read, with the system's reason.
[[nodiscard]] QString TimingFileUnreadable(const QString& path, const std::string& reason);

class TForm3 : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  static constexpr int kClientWidth = 606;
  static constexpr int kClientHeight = 356;
  // The kind of file whose folder the timing file dialogs remember.
  static constexpr const char* kTimingFileFolder = "TimingFiles";

  explicit TForm3(QWidget* parent = nullptr);
  ~TForm3() override;

  // The path of the timing file last opened; emptied by every change of the timer data.
  [[nodiscard]] const QString& FileName() const { return file_name_; }
  [[nodiscard]] const TIRTime& IRTime() const { return record_; }

  // Replaces the timer data; only a text that differs counts as an edit.
  void SetTimerData(const QString& text);
  // Opens a timing file already chosen: its timer data, durations, period and
  // analysis replace those on show. A file that cannot be read gets an error box
  // and changes nothing. `path` is the file system's own bytes, which need not be
  // valid UTF-8 (a name from the command line); the QString form is for a name
  // the user picked in a dialog.
  void OpenTimingFile(const std::string& path);
  void OpenTimingFile(const QString& path);
  // Shows the window non-modal and brings it to the front.
  void ShowAndRaise();
  // The carrier last set on the device, for the Pronto export.
  void SetCarrierKhz(int khz) { carrier_khz_ = khz; }

  // Window events and handlers, named after the controls they serve.
  void FormDestroy();
  void BitBtn1Click();  // "Calc"
  void BitBtn2Click();  // "Close"
  void BitBtn3Click();  // "Graph"
  void BitBtn4Click();  // save
  void BitBtn5Click();  // open
  void ExportClick();   // "Export..."
  void SpeedButton1Click();
  void cbClick();
  void dataChange();
  void ShowSummary(const TIRTime& record);
  // Converts timer data (or mode2 text) into one durations line added to `res`;
  // the "R: " prefixes of log lines are ignored, as tavik-decode ignores them.
  void TimerToDurations(const QString& timer_data, double period_seconds);
  // The texts of `res` and `data`, the rows they are shown in joined back.
  [[nodiscard]] std::string Durations() const;
  [[nodiscard]] std::string TimerData() const;

  // Controls.
  QLabel* Label2 = nullptr;
  RowMemo* data = nullptr;
  RowMemo* res = nullptr;
  QLabel* datax = nullptr;
  QComboBox* cb = nullptr;
  QLineEdit* logichex = nullptr;
  QLineEdit* logic = nullptr;
  QLineEdit* code = nullptr;  // the named codes of the analysis on show
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QPushButton* ExportButton = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* irtimer = nullptr;
  QToolButton* SpeedButton1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls();
  void WireControls();

  QString file_name_;
  TIRTime record_;
  int carrier_khz_ = 38;
};

inline TForm3* Form3 = nullptr;

}  // namespace tavik
