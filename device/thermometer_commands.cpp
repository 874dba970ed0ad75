// The "Temperature" menu's commands.
#include "app/main_window.h"

namespace tavik {

void TForm1::Gettemperature1Click() {}
void TForm1::GetROMdata1Click() {}
void TForm1::SetConfiguration1Click() {}

}  // namespace tavik
