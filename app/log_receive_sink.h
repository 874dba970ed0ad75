// Where the receive thread's lines and error texts go: the main window's log
// and the error box, on the window thread.
#pragma once

#include "serial/read_thread.h"

namespace tavik {

class TForm1;

// Lines go to `form`'s log while the window exists, and so does the loss of the
// device (which closes the port); errors go to the error box.
[[nodiscard]] ReceiveSink LogReceiveSink(TForm1* form);

}  // namespace tavik
