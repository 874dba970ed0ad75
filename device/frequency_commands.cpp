// Carrier frequency, operating modes and the status report.
#include "app/main_window.h"

namespace tavik {

void TForm1::N30kHz1Click() {}
void TForm1::N33kHz1Click() {}
void TForm1::N36kHz1Click() {}
void TForm1::N37kHz1Click() {}
void TForm1::N38kHz1Click() {}
void TForm1::N40kHz1Click() {}
void TForm1::N56kHz1Click() {}
void TForm1::Detectfrequency1Click() {}
void TForm1::DectectIRcode1Click() {}
void TForm1::RepeaterTSOP1Click() {}
void TForm1::RepeaterIRDA1Click() {}
void TForm1::Getstatus1Click() {}

}  // namespace tavik
