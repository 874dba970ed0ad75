// tavik-decode --device: listens to a lirc receiver and prints each train's
// analysis as it arrives.
#pragma once

#include <iosfwd>

#include "tools/decode/arguments.h"

namespace tavik::cli {

// Until --count trains, --timeout seconds, Ctrl+C (SIGINT) or SIGTERM, or the
// device going away; each train's output is flushed when it is written. The
// exit status: 0, 1 after a message (a cut train, the device gone), 2 when the
// device could not be opened.
[[nodiscard]] int Listen(const Arguments& arguments, std::ostream& out, std::ostream& messages);

}  // namespace tavik::cli
