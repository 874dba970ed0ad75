// The "Device" menu's commands and the three IR sending commands.
#include "app/main_window.h"

namespace tavik {

void TForm1::echo1Click() {}
void TForm1::Info1Click() {}
void TForm1::Reset1Click() {}
void TForm1::SendIRcode1Click() {}
void TForm1::SendEpromIRcode1Click() {}
void TForm1::SendFlashIRcode1Click() {}

}  // namespace tavik
