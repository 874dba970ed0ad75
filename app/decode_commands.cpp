// The main window's commands that lead to the Decode Line window.
#include "app/main_window.h"
#include "decode/decode_line_window.h"

namespace tavik {

void TForm1::Decodeline1Click() {
  Form3->show();
  Form3->raise();
  Form3->activateWindow();
}

// Taking the log's selection and opening timing files come with the Decode Line
// window's controls.
void TForm1::AddToHiTimer1Click() {}
void TForm1::DecodeGraph1Click() {}
void TForm1::BitBtn3Click() {}

}  // namespace tavik
