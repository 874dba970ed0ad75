// Opening and configuring the port, discarding stale input, and the words the
// program uses for a port's failures.
#pragma once

#include <functional>
#include <string>

#include "base/settings.h"
#include "serial/port_error.h"
#include "serial/port_handle.h"

namespace tavik {

using ShowErrorFunction = std::function<void(const std::string& text)>;

// Opens the port the settings name into `handle` and gives it a raw 8N1 line at
// their baud rate with DTR and RTS raised. On failure: one error box, the
// error, and `handle` is the invalid handle (a port opened but not configured
// is closed again).
[[nodiscard]] serial::PortFailure ConfigurePort(const PortSettings& settings, PortHandle& handle,
                                                const ShowErrorFunction& show_error);

// Drops every byte that waits in the port. Reports nothing.
void FlushInput(const PortHandle& port);

// The log line after a failed opening's error box: the device tried, the
// settings file that names it and, for a permission refusal, the usual remedy.
[[nodiscard]] std::string OpenFailureLine(const std::string& device_path,
                                          const std::string& settings_path,
                                          const serial::PortError& error);

// The error box text of a port's failure, made here alone: the failing step's
// words where it has some, then the system's text.
[[nodiscard]] std::string PortErrorBoxText(const serial::PortError& error);

}  // namespace tavik
