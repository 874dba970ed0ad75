// The main window's commands that lead to the Decode Line window.
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/main_window.h"
#include "app/train_lines.h"
#include "decode/log_selection.h"
#include "windows/decode_line_window.h"

namespace tavik {

void MainWindow::ShowDecodeLine() {
  decode_line_.ShowAndRaise();
}

void MainWindow::AddToTimerData() {
  // A received train's line brings its durations, not the line's words.
  if (const auto train = TrainAtCursor(log_->textCursor())) {
    ShowReceivedTrain(decode_line_, *train);
    return;
  }
  const std::optional<std::string> timer_data =
      TimerDataFromSelection(log_->textCursor().selectedText().toStdString());
  if (!timer_data) return;
  decode_line_.SetTimerData(QString::fromStdString(*timer_data));
  decode_line_.ShowAndRaise();
}

void MainWindow::OpenGraph() {
  decode_line_.ShowAndRaise();
  decode_line_.OpenChosenTimingFile();
}

}  // namespace tavik
