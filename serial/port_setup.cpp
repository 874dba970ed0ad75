// ConfigurePort, FlushInput and the texts of the port's failures.
#include "serial/port_setup.h"

#include <cstdint>

#include "serial/port_name.h"
#include "serial/serial_port.h"

namespace tavik {
namespace {

// A port that cannot be configured is not used: commands then fail at their
// write instead of sending frames into something that is no serial line.
serial::PortFailure Refuse(PortHandle& handle, const ShowErrorFunction& show_error,
                           const serial::PortError& error) {
  (void)serial::ClosePort(handle);
  handle = PortHandle::Invalid();
  show_error(PortErrorBoxText(error));
  return error;
}

// The step's words, the system's text, CR, the text again.
std::string StepText(const std::string& prefix, const serial::PortError& error) {
  return prefix + error.SystemText() + '\r' + error.SystemText();
}

}  // namespace

std::string PortErrorBoxText(const serial::PortError& error) {
  switch (error.step()) {
    case serial::PortStep::kOpen:
      return "CreateFile INVALID_HANDLE_VALUE\r" + error.SystemText();
    case serial::PortStep::kReadSettings:
      return StepText("ComHandle GetCommState ", error);
    case serial::PortStep::kSetLine:
      return StepText("ComHandle SetCommState ", error);
    default:
      return error.SystemText();
  }
}

std::string OpenFailureLine(const std::string& device_path, const std::string& settings_path,
                            const serial::PortError& error) {
  std::string line =
      "Could not open " + device_path + ", the port named in " + settings_path + " ([init] port=)";
  // Serial devices belong to the group dialout; others may not open them.
  if (error.kind() == serial::PortErrorKind::kPermission)
    line += "; the user must be in the dialout group to open it";
  return line;
}

serial::PortFailure ConfigurePort(const PortSettings& settings, PortHandle& handle,
                                  const ShowErrorFunction& show_error) {
  const auto opened = serial::OpenPort(DevicePathForPortName(settings.port));
  if (!opened) {
    handle = PortHandle::Invalid();
    show_error(PortErrorBoxText(opened.error()));
    return opened.error();
  }
  handle = *opened;
  if (const auto error = serial::SetRawLine(handle, settings.baud))
    return Refuse(handle, show_error, *error);
  // Lines without modem control (a pseudo-terminal) refuse these; the device
  // does not depend on them, so the results are not looked at.
  (void)serial::SetModemLine(handle, serial::ModemLine::kDtr, true);
  (void)serial::SetModemLine(handle, serial::ModemLine::kRts, true);
  return std::nullopt;
}

void FlushInput(const PortHandle& port) {
  // All of it: what lies beyond one read would reach the log as the second
  // half of a capture sent while the port was closed.
  (void)serial::DiscardInput(port);
}

}  // namespace tavik
