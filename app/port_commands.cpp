// The "Device" menu's port items: opening and closing the port.
#include "app/device_session.h"
#include "app/main_window.h"

namespace tavik {

void MainWindow::OpenPort(Finish finish) {
  session_.Open(std::move(finish));
}

void MainWindow::ClosePort(Finish finish) {
  session_.Close(std::move(finish));
}

}  // namespace tavik
