// What a POSIX serial port is to this program: a terminal device opened alone,
// its raw line at a baud rate, its modem lines, the bytes waiting in it, and a
// write with a deadline. Every step reports failure as one PortError.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "serial/port_error.h"
#include "serial/port_handle.h"

namespace tavik::serial {

// Read and write, exclusive: a second opener fails with EBUSY (even one with
// root rights). Only a terminal device opens; anything else fails with ENOTTY
// and is never opened at all. The line settings found are kept in the handle
// for the close.
[[nodiscard]] PortResult<PortHandle> OpenPort(const std::string& device_path);
// Puts back the line settings the port had when it was opened, lets other
// openers in again, then closes it. The descriptor is released even when the
// system reports an error.
PortFailure ClosePort(const PortHandle& port);

// A raw line (cfmakeraw: no echo, no line editing, no signals, no translation,
// no software flow control), eight data bits, no parity, one stop bit, the
// receiver on and the modem's carrier ignored, at `baud`. A baud rate the line
// does not know fails with EINVAL. Reading the settings fails in step
// kReadSettings, applying them in kSetLine.
PortFailure SetRawLine(const PortHandle& port, std::int32_t baud);

enum class ModemLine { kDtr, kRts };
// Fails on lines that have no modem control (a pseudo-terminal).
PortFailure SetModemLine(const PortHandle& port, ModemLine line, bool raised);

// Bytes waiting in the input queue; at least this many can be read at once.
[[nodiscard]] PortResult<int> BytesWaiting(const PortHandle& port);

// Throws away everything received and not yet read.
PortFailure DiscardInput(const PortHandle& port);

// Reads what is there now, without waiting: the number of bytes read, 0 when
// nothing waits (or the other side has closed).
[[nodiscard]] PortResult<std::size_t> ReadAvailable(const PortHandle& port,
                                                    std::span<std::uint8_t> into);

// What is left until `at`, in whole milliseconds as poll() takes them: 0 once passed.
[[nodiscard]] int MillisecondsUntil(std::chrono::steady_clock::time_point at);

// Writes the whole byte string, synchronously. A line that takes nothing for
// about 2 s (flow control holding it, a stalled adapter) fails with ETIMEDOUT.
inline constexpr int kWriteTimeoutMs = 2000;
PortFailure WritePort(const PortHandle& port, std::span<const std::uint8_t> bytes);
inline PortFailure WritePort(const PortHandle& port, std::string_view bytes) {
  return WritePort(port, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace tavik::serial
