// ConfigurePort and FlushInput.
#include "serial/port_setup.h"

#include <cerrno>
#include <cstdint>

#include "serial/port_name.h"
#include "serial/serial_port.h"

namespace tavik {
namespace {

constexpr std::int32_t kReadIntervalMs = 100;
constexpr std::int32_t kReadTotalMultiplierMs = 1;

std::string LastErrorText() {
  return serial::SystemErrorText(serial::LastPortError());
}

// A port that cannot be configured is not used: commands then fail at their
// write instead of sending frames into something that is no serial line.
bool Refuse(PortHandle& handle, const ShowErrorFunction& show_error, const std::string& text) {
  (void)serial::ClosePort(handle);
  handle = PortHandle::Invalid();
  show_error(text);
  return false;
}

}  // namespace

std::string PortErrorText(const std::string& prefix) {
  std::string text = prefix + LastErrorText();
  text += '\r';
  text += LastErrorText();
  return text;
}

std::string OpenFailureLine(const std::string& device_path, const std::string& settings_path,
                            int error_code) {
  std::string line =
      "Could not open " + device_path + ", the port named in " + settings_path + " ([init] port=)";
  // Serial devices belong to the group dialout; others may not open them.
  if (error_code == EACCES || error_code == EPERM)
    line += "; the user must be in the dialout group to open it";
  return line;
}

bool ConfigurePort(const PortSettings& settings, PortHandle& handle,
                   const ShowErrorFunction& show_error) {
  handle = serial::OpenPort(DevicePathForPortName(settings.port));
  if (handle.IsInvalid()) {
    show_error("CreateFile INVALID_HANDLE_VALUE\r" + LastErrorText());
    return false;
  }

  auto state = serial::GetLineState(handle);
  if (!state) {
    return Refuse(handle, show_error, PortErrorText("ComHandle GetCommState "));
  }
  state->baud_rate = settings.baud;
  state->byte_size = 8;
  state->parity = 0;
  state->stop_bits = 0;
  if (!serial::SetLineState(handle, *state)) {
    return Refuse(handle, show_error, PortErrorText("ComHandle SetCommState "));
  }

  // Lines without modem control (a pseudo-terminal) refuse these; the device
  // does not depend on them, so the results are not looked at.
  (void)serial::SetModemLine(handle, serial::ModemLine::kDtr, true);
  (void)serial::SetModemLine(handle, serial::ModemLine::kRts, true);

  auto timeouts = serial::GetReadTimeouts(handle);
  if (!timeouts) {
    return Refuse(handle, show_error, PortErrorText("ComHandle GetCommTimeOuts "));
  }
  timeouts->interval_ms = kReadIntervalMs;
  timeouts->total_multiplier_ms = kReadTotalMultiplierMs;
  if (!serial::SetReadTimeouts(handle, *timeouts)) {
    return Refuse(handle, show_error, PortErrorText("ComHandle SetCommTimeOuts "));
  }
  return true;
}

void FlushInput(PortHandle port) {
  // All of it: what lies beyond one read would reach the log as the second
  // half of a capture sent while the port was closed.
  (void)serial::DiscardInput(port);
}

}  // namespace tavik
