// Where the receive thread's lines and error texts go: the main window's log
// and the error box, on the window thread.
#pragma once

#include "serial/read_thread.h"

namespace tavik {

class TForm1;

// Lines go to `form`'s log while the window exists; errors to the error box.
[[nodiscard]] ReceiveSink LogReceiveSink(TForm1* form);

}  // namespace tavik
