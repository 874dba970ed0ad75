// ConfigurePort and FlushInput.
#include "serial/port_setup.h"

#include <array>
#include <cstdint>

#include "serial/port_name.h"
#include "serial/serial_port.h"

namespace tavik {
namespace {

constexpr std::int32_t kReadIntervalMs = 100;
constexpr std::int32_t kReadTotalMultiplierMs = 1;
constexpr std::size_t kFlushLimit = 1000;

std::string LastErrorText() {
  return serial::SystemErrorText(serial::LastPortError());
}

}  // namespace

std::string PortErrorText(const std::string& prefix) {
  std::string text = prefix + LastErrorText();
  text += '\r';
  text += LastErrorText();
  return text;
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
    show_error(PortErrorText("handle GetCommState "));
    return false;
  }
  state->baud_rate = settings.baud;
  state->byte_size = 8;
  state->parity = 0;
  state->stop_bits = 0;
  if (!serial::SetLineState(handle, *state)) {
    show_error(PortErrorText("handle SetCommState "));
    return false;
  }

  // Lines without modem control (a pseudo-terminal) refuse these; the device
  // does not depend on them, so the results are not looked at.
  (void)serial::SetModemLine(handle, serial::ModemLine::kDtr, true);
  (void)serial::SetModemLine(handle, serial::ModemLine::kRts, true);

  auto timeouts = serial::GetReadTimeouts(handle);
  if (!timeouts) {
    show_error(PortErrorText("handle GetCommTimeOuts "));
    return false;
  }
  timeouts->interval_ms = kReadIntervalMs;
  timeouts->total_multiplier_ms = kReadTotalMultiplierMs;
  if (!serial::SetReadTimeouts(handle, *timeouts)) {
    show_error(PortErrorText("handle SetCommTimeOuts "));
    return false;
  }
  return true;
}

void FlushInput(PortHandle port) {
  const auto waiting = serial::BytesWaiting(port);
  if (!waiting || *waiting <= 0) return;
  std::array<std::uint8_t, kFlushLimit> discarded{};
  (void)serial::ReadPort(port, discarded);
}

}  // namespace tavik
