// The Decode Line window, where one captured pulse train is analysed: timer
// data in, durations, statistics, bits and bytes out, graph windows and timing
// files from here.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "decode/ir_time.h"
#include "windows/graph_windows.h"
#include "windows/row_memo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavik {

class Prompts;

// The error text for a timing file that cannot be read, with the system's reason.
[[nodiscard]] QString TimingFileUnreadable(const QString& path, const std::string& reason);

class DecodeLineWindow : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  static constexpr int kClientWidth = 606;
  static constexpr int kClientHeight = 356;
  // The kind of file whose folder the timing file dialogs remember.
  static constexpr const char* kTimingFileFolder = "TimingFiles";

  // Its boxes and dialogs, and its graph windows', go through `prompts`, which
  // outlives the window.
  explicit DecodeLineWindow(Prompts& prompts, QWidget* parent = nullptr);
  // Keeps its place when open; its graph windows go with it, the newest first.
  ~DecodeLineWindow() override;

  // The path of the timing file last opened; emptied by every change of the timer data.
  [[nodiscard]] const QString& FileName() const { return file_name_; }
  // The analysis of the last "Calc" or timing file.
  [[nodiscard]] const TIRTime& IRTime() const { return record_; }
  // The texts of the timer data and the durations, the rows they are shown in joined back.
  [[nodiscard]] std::string TimerData() const;
  [[nodiscard]] std::string Durations() const;
  // The graph windows made from here, in the order of their making.
  [[nodiscard]] const GraphWindows& Graphs() const { return graphs_; }

  // Replaces the timer data; only a text that differs counts as an edit.
  void SetTimerData(const QString& text);
  // Asks for a timing file and opens it (the open button; "Open Graph").
  void OpenChosenTimingFile();
  // Opens a timing file already chosen: its timer data, durations, period and
  // analysis replace those on show. A file that cannot be read gets an error box
  // and changes nothing. `path` is the file system's own bytes, which need not be
  // valid UTF-8 (a name from the command line); the QString form is for a name
  // the user picked in a dialog.
  void OpenTimingFile(const std::string& path);
  void OpenTimingFile(const QString& path);
  // Shows the window non-modal and brings it to the front.
  void ShowAndRaise();
  // Shows `durations` in place of what was on show, the timer data emptied,
  // analysed as "Calc" analyses them (a capture chosen elsewhere).
  void ShowDurations(const std::string& durations);
  // The timer period field's seconds per count; the device's own period while
  // the field holds no number.
  [[nodiscard]] double TimerPeriod() const;
  // The carrier last set on the device, for the Pronto export.
  void SetCarrierKhz(int khz) { carrier_khz_ = khz; }

  // A received train's durations text in place of what was on show: analysed
  // and named as if pasted, and drawn in a graph window of its own. The carrier
  // its receiver measured stays with it while the durations stay as shown.
  void ShowReceivedDurations(const std::string& durations, std::optional<std::uint32_t> carrier_hz);
  // The measured carrier of the train on show; nothing when not measured, or
  // once other durations are on show.
  [[nodiscard]] std::optional<std::uint32_t> InputCarrierHz() const;
  // "Send" is offered, or greyed with `reason` (said on the button's tip and
  // to screen readers).
  void SetSendAvailable(bool available, const QString& reason);

 signals:
  // "Send" was pressed: the durations on show are to go out.
  void SendRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void PlaceControls();
  void WireControls();

  // The buttons and the graph list.
  void CalcClicked();
  void CloseClicked();
  void GraphClicked();
  void SaveClicked();
  void ExportClicked();
  void ClearTimerDataClicked();
  void GraphListActivated();
  void TimerDataChanged();

  // The durations on show read afresh into the record, and its analysis
  // shown; with none on show the record stays empty.
  void AnalyseDurationsOnShow();
  void ShowSummary(const TIRTime& record);
  // Converts timer data (or mode2 text) into one durations line added to the
  // durations; the "R: " prefixes of log lines are ignored, as tavik-decode ignores them.
  void TimerToDurations(const QString& timer_data, double period_seconds);

  QLabel* timer_data_label_ = nullptr;
  RowMemo* timer_data_ = nullptr;
  RowMemo* durations_ = nullptr;
  QLabel* summary_ = nullptr;
  QComboBox* graph_list_ = nullptr;
  QLineEdit* logic_hex_ = nullptr;
  QLineEdit* logic_ = nullptr;
  QLineEdit* code_ = nullptr;  // the named codes of the analysis on show
  QPushButton* calc_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* graph_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* open_button_ = nullptr;
  QPushButton* export_button_ = nullptr;
  QPushButton* send_button_ = nullptr;
  QLabel* timer_label_ = nullptr;
  QLineEdit* timer_period_ = nullptr;
  QToolButton* clear_button_ = nullptr;

  QString file_name_;
  TIRTime record_;
  int carrier_khz_ = 38;
  // The received train last shown and its measured carrier.
  std::string received_durations_;
  std::optional<std::uint32_t> received_carrier_hz_;
  Prompts& prompts_;
  // Destroyed before the controls, with the window still whole.
  GraphWindows graphs_;
};

}  // namespace tavik
