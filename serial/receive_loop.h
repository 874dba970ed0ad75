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

// When a burst is over: once the line has been quiet for `quiet_ms` after a
// byte, or once `per_byte_ms` for every byte asked for has passed in all
// (0: no overall limit), whichever comes first.
struct BurstTiming {
  int quiet_ms = 100;
  int per_byte_ms = 1;
};

// Reads one burst into `into`, returning once it is full, the burst is over or
// `canceller` (if any) is raised: the bytes read, or the port's error when
// none came.
[[nodiscard]] serial::PortResult<std::size_t> ReadBurst(PortHandle port,
                                                        std::span<std::uint8_t> into,
                                                        const serial::ReadCanceller* canceller,
                                                        BurstTiming timing);

// One pass: status, sleep, read, store, render, hand over. False when the port
// reported the device gone (after PortLost): no pass can read it again.
[[nodiscard]] bool RunReceivePass(PortHandle port, const serial::ReadCanceller& canceller,
                                  std::span<std::uint8_t, kReceiveChunkSize> chunk,
                                  ReceiveHost& host, BurstTiming timing = {});

// Clears the receive buffer, then runs passes until a stop is requested (at
// least one) or the device has gone. An exception ends its pass with the
// "Thread " error box.
void RunReceiveLoop(PortHandle port, const serial::ReadCanceller& canceller, ReceiveHost& host,
                    BurstTiming timing = {});

}  // namespace tavik
