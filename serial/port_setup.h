// Opening and configuring the port, and discarding stale input.
#pragma once

#include <functional>
#include <string>

#include "base/settings.h"
#include "serial/port_handle.h"

namespace tavik {

using ShowErrorFunction = std::function<void(const std::string& text)>;

// Opens the port the settings name into `handle` (whatever the outcome) and
// gives it 8N1 at their baud rate, DTR and RTS raised and the read time-outs.
// False, after one error box, on failure.
[[nodiscard]] bool ConfigurePort(const PortSettings& settings, PortHandle& handle,
                                 const ShowErrorFunction& show_error);

// Reads and drops up to 1000 bytes that wait in the port. Reports nothing.
void FlushInput(PortHandle port);

// The error box text of a failing step: prefix, the system's text, CR, the text again.
[[nodiscard]] std::string PortErrorText(const std::string& prefix);

}  // namespace tavik
