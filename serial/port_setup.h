// Opening and configuring the port, and discarding stale input.
#pragma once

#include <functional>
#include <string>

#include "base/settings.h"
#include "serial/port_handle.h"

namespace tavik {

using ShowErrorFunction = std::function<void(const std::string& text)>;

// Opens the port the settings name into `handle` and gives it 8N1 at their baud
// rate, DTR and RTS raised and the read time-outs. On failure: one error box,
// false, and `handle` is the invalid handle (a port opened but not configured
// is closed again); LastPortError() tells why.
[[nodiscard]] bool ConfigurePort(const PortSettings& settings, PortHandle& handle,
                                 const ShowErrorFunction& show_error);

// Drops every byte that waits in the port. Reports nothing.
void FlushInput(PortHandle port);

// The log line after a failed opening's error box: the device tried, the
// settings file that names it and, for a permission refusal, the usual remedy.
[[nodiscard]] std::string OpenFailureLine(const std::string& device_path,
                                          const std::string& settings_path, int error_code);

// The error box text of a failing step: prefix, the system's text, CR, the text again.
[[nodiscard]] std::string PortErrorText(const std::string& prefix);

}  // namespace tavik
