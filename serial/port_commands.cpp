// The main window's port steps and the command transaction.
#include "app/main_window.h"

namespace tavik {

void TForm1::FormActivate() {}
void TForm1::FormDestroy() {}
void TForm1::OpenComPort() {}
void TForm1::Open1Click() { OpenComPort(); }
void TForm1::Close1Click() {}
void TForm1::SendCommand(std::string /*frame*/, std::uint8_t /*expected_reply_length*/) {}

}  // namespace tavik
