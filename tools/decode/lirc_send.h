// tavik-decode --send: sends the trains of the inputs through a lirc device.
#pragma once

#include <iosfwd>

#include "tools/decode/arguments.h"

namespace tavik::cli {

// Every train of every input is read and checked against the device's limits
// first; only when all of them can be sent are they sent, in order, each
// followed by its own silence (125 ms when it has none). One line per train
// sent goes to `out`. The exit status: 0, 1 when a train was refused or the
// sending failed, 2 for an unreadable input or a device that cannot be opened.
[[nodiscard]] int SendInputs(const Arguments& arguments, std::ostream& out, std::ostream& messages);

}  // namespace tavik::cli
