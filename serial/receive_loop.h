// The receive thread's loop, free of any window code: it polls the port, fills
// the receive buffer and hands each rendered chunk to its host.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "serial/port_handle.h"
#include "serial/serial_port.h"

namespace tavik {

// What the loop needs from the thread that runs it.
class ReceiveHost {
 public:
  virtual ~ReceiveHost() = default;
  // Logs "R: " and the text on the window thread and waits until it has; false
  // when the thread is being stopped and the text was abandoned.
  virtual bool HandOver(const std::string& rx_text) = 0;
  // The log's text for a received chunk; called on the receive thread.
  [[nodiscard]] virtual std::string Render(std::span<const std::uint8_t> bytes) const = 0;
  // Shows an error box on the window thread and waits until it is closed.
  virtual void ShowError(const std::string& text) = 0;
  // The device has gone (the system's text says how); the loop ends after this.
  virtual void PortLost(const std::string& system_text) = 0;
  // Sleeps, returning early when the thread is being stopped.
  virtual void Sleep(int milliseconds) = 0;
  [[nodiscard]] virtual bool StopRequested() const = 0;
};

inline constexpr int kReceiveChunkSize = 10000;
inline constexpr int kReceivePollMs = 10;
inline constexpr const char* kBufferFullText = "Buffer full";

// One pass: status, sleep, read, store, render, hand over. False when the port
// reported the device gone (after PortLost): no pass can read it again.
[[nodiscard]] bool RunReceivePass(PortHandle port, const serial::ReadCanceller& canceller,
                                  std::span<std::uint8_t, kReceiveChunkSize> chunk,
                                  ReceiveHost& host);

// Clears the receive buffer, then runs passes until a stop is requested (at
// least one) or the device has gone. An exception ends its pass with the
// "Thread " error box.
void RunReceiveLoop(PortHandle port, const serial::ReadCanceller& canceller, ReceiveHost& host);

}  // namespace tavik
