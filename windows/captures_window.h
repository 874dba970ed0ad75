// The Captures window: every capture from any source in one list (the device,
// files opened or dropped, text pasted, a Linux receiver), each shown in the
// Decode Line window when selected, named as a key, and the named ones kept,
// reopened and exported as one learned remote.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "decode/capture_compare.h"
#include "decode/capture_reading.h"
#include "decode/compared_capture.h"
#include "decode/ir_export.h"
#include "decode/remote_file.h"
#include "windows/capture_table_model.h"

class QLabel;
class QLineEdit;
class QTableView;
class QUndoStack;

namespace tavik {

class DecodeLineWindow;
class Prompts;

// A selected capture as the windows that compare captures take it.
struct SelectedCapture {
  std::string name;  // its key name, or "<time> <source>" while it has none
  DecodedCapture decoded;
  std::optional<int> carrier_hz;
};

class CapturesWindow : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  // The kinds of file whose folders the file dialogs remember.
  static constexpr const char* kCaptureFolder = "Captures";
  static constexpr const char* kRemoteFolder = "Remotes";
  static constexpr const char* kRemoteSuffix = "remote";

  // Selected rows are shown in `decode_line`, which outlives the window.
  // Shows its boxes and file dialogs through `prompts`.
  CapturesWindow(DecodeLineWindow& decode_line, Prompts& prompts, QWidget* parent = nullptr);
  ~CapturesWindow() override;

  // One capture at the end of the list, decoded once here: `durations_ms` mark
  // first, from `source` ("device", "lirc0", a file's name).
  void AddCapture(const QString& source, std::vector<double> durations_ms,
                  std::optional<int> carrier_hz = std::nullopt, const QString& key = {});
  // Timer counts as the log shows them ("01 85 00 C2 ..."), converted with the
  // Decode Line window's timer period as "Calc" converts them; a long silence
  // in front is dropped. What does not convert is said in the status line.
  void AddTimerData(const QString& source, const std::string& timer_data);
  // Every capture of a file in any format the program reads; false, after an
  // error box, when it has none.
  bool OpenCaptureFile(const QString& path);
  // Every capture of a text, as pasted with Ctrl+V.
  bool AddPastedText(const QString& text);

  // The rows with key names, in list order, as the remote `name`, and how many
  // rows have none (they are no part of it).
  [[nodiscard]] Remote LearnedRemote(int* unnamed = nullptr) const;
  // The remote file: written from the named rows, or read back in place of the
  // whole list. False, after an error box, when it did not work.
  bool SaveRemote(const QString& path);
  bool OpenRemote(const QString& path);
  // Every named key in `format`: one file at `path`, or for the formats of a
  // file per key (Pronto, mode2) a folder at `path` without its ending. False,
  // after an error box, when nothing was written.
  bool ExportRemoteTo(const QString& path, ExportFormat format);

  // The selected rows in list order, for the windows that compare captures.
  [[nodiscard]] std::vector<SelectedCapture> SelectedCaptures() const;
  // Selects the rows (source rows of the list) and makes the first current.
  void SelectRows(const std::vector<int>& rows);
  // Removes the selected rows, undoably.
  void DeleteSelected();

  [[nodiscard]] const CaptureTableModel& Model() const { return *model_; }
  [[nodiscard]] QTableView& View() const { return *view_; }
  [[nodiscard]] QUndoStack& Edits() const { return *edits_; }
  [[nodiscard]] QString RemoteName() const;
  [[nodiscard]] QString Status() const;

  // Shows the window non-modal and brings it to the front.
  void ShowAndRaise();

 protected:
  void closeEvent(QCloseEvent* event) override;  // hides only
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void ShowCurrentRow();
  void AddInputs(const QString& source, const std::vector<CaptureInput>& inputs);
  void SetStatus(const QString& text);
  // An error box, an information box.
  void Complain(const QString& text);
  void Tell(const QString& text);

  // The menu items.
  void OpenClicked();
  void PasteClicked();
  // The selected captures side by side, or checked as presses of one key, in
  // a window of their own that goes when it is closed.
  void CompareClicked();
  void CheckPressesClicked();
  [[nodiscard]] std::vector<ComparedCapture> SelectedForReport() const;
  void RenameClicked();
  void OpenRemoteClicked();
  void SaveRemoteClicked();
  void ExportRemoteClicked();

  DecodeLineWindow& decode_line_;
  Prompts& prompts_;
  CaptureTableModel* model_ = nullptr;
  CaptureFilter* filter_ = nullptr;
  QTableView* view_ = nullptr;
  QLineEdit* remote_name_ = nullptr;
  QLineEdit* filter_text_ = nullptr;
  QLabel* status_ = nullptr;
  QUndoStack* edits_ = nullptr;
};

}  // namespace tavik
