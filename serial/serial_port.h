// A small serial-port interface: the steps the port routines take, each one
// reporting failure through LastPortError() like the system calls it wraps.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "serial/port_handle.h"

namespace tavik::serial {

// The error code of the last failing call on this thread (an errno value).
[[nodiscard]] int LastPortError();
// The system's message for an error code, without trailing blanks, control
// characters and full stops.
[[nodiscard]] std::string SystemErrorText(int code);

// Whether an error code says that the device behind an open port has gone (an
// adapter pulled out, the other end of a pseudo-terminal closed).
[[nodiscard]] bool IsDeviceGone(int code);

// Read and write, exclusive: a second opener fails (even one with root rights).
// Only a terminal device opens; anything else fails with ENOTTY.
[[nodiscard]] PortHandle OpenPort(const std::string& device_path);
// Puts back the line settings the port had when it was opened, then closes it.
// The descriptor is released even when the system reports an error (false).
bool ClosePort(PortHandle port);

// The line settings as the port reports them. The fields named here are the
// ones the program sets; every other setting travels unchanged in `native`.
struct LineState {
  std::int32_t baud_rate = 0;
  std::uint8_t byte_size = 8;
  std::uint8_t parity = 0;     // 0 none
  std::uint8_t stop_bits = 0;  // 0 one stop bit
  std::array<std::uint8_t, 128> native{};
};
[[nodiscard]] std::optional<LineState> GetLineState(PortHandle port);
// Applies the settings with the line in raw mode: no echo, no line editing and no
// translation of any byte, as a serial device line needs.
bool SetLineState(PortHandle port, const LineState& state);

enum class ModemLine { kDtr, kRts };
// Fails on lines that have no modem control (a pseudo-terminal).
bool SetModemLine(PortHandle port, ModemLine line, bool raised);

// A read that asks for n bytes returns once n bytes came, once `interval_ms`
// passed without a byte after the first one, or once n * `total_multiplier_ms`
// + `total_constant_ms` passed in all (no total limit when both are 0).
struct ReadTimeouts {
  std::int32_t interval_ms = 0;
  std::int32_t total_multiplier_ms = 0;
  std::int32_t total_constant_ms = 0;
};
[[nodiscard]] std::optional<ReadTimeouts> GetReadTimeouts(PortHandle port);
bool SetReadTimeouts(PortHandle port, const ReadTimeouts& timeouts);

// Whether the port watches for received characters; only checks the handle here.
bool WatchReceivedCharacters(PortHandle port, bool watch);

// Bytes waiting in the input queue; at least this many can be read at once.
[[nodiscard]] std::optional<int> BytesWaiting(PortHandle port);

// Throws away everything received and not yet read.
bool DiscardInput(PortHandle port);

// Wakes a read in progress on another thread; once raised it stays raised.
class ReadCanceller {
 public:
  ReadCanceller();
  ~ReadCanceller();
  ReadCanceller(const ReadCanceller&) = delete;
  ReadCanceller& operator=(const ReadCanceller&) = delete;

  void Cancel();
  [[nodiscard]] bool IsCancelled() const { return cancelled_.load(); }
  // For the implementation's wait.
  [[nodiscard]] int WakeDescriptor() const { return wake_read_; }

 private:
  std::atomic<bool> cancelled_{false};
  int wake_read_ = -1;
  int wake_write_ = -1;
};

// Reads with the port's time-outs into `into`; the number of bytes read, or
// nothing when the read failed. A cancelled read returns what it had.
[[nodiscard]] std::optional<std::size_t> ReadPort(PortHandle port, std::span<std::uint8_t> into,
                                                  const ReadCanceller* canceller = nullptr);

// Writes the whole byte string, synchronously. A line that takes nothing for
// about 2 s (flow control holding it, a stalled adapter) fails with ETIMEDOUT.
inline constexpr int kWriteTimeoutMs = 2000;
bool WritePort(PortHandle port, std::span<const std::uint8_t> bytes);
inline bool WritePort(PortHandle port, std::string_view bytes) {
  return WritePort(port, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace tavik::serial
