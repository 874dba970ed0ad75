// The serial link's state, owned by the window thread.
#pragma once

#include "serial/port_handle.h"

namespace tavik {

// No handle at start and after "Close COM port"; a failed opening leaves what
// it produced (the invalid handle, or an open but unconfigured port).
inline PortHandle ComHandle;
// An opening completed; cleared only by a successful close.
inline bool PortOpen = false;
}  // namespace tavik
