// The main window's commands that lead to the Decode Line window.
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/main_window.h"
#include "decode/log_selection.h"
#include "windows/decode_line_window.h"

namespace tavik {

void TForm1::Decodeline1Click() {
  if (decode_line_) decode_line_->ShowAndRaise();
}

void TForm1::AddToHiTimer1Click() {
  const std::optional<std::string> timer_data =
      TimerDataFromSelection(m->textCursor().selectedText().toStdString());
  if (!timer_data || !decode_line_) return;
  decode_line_->SetTimerData(QString::fromStdString(*timer_data));
  decode_line_->ShowAndRaise();
}

void TForm1::DecodeGraph1Click() {
  BitBtn3Click();
}

void TForm1::BitBtn3Click() {
  if (!decode_line_) return;
  decode_line_->ShowAndRaise();
  decode_line_->OpenChosenTimingFile();
}

}  // namespace tavik
