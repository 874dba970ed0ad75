// The receive loop.
#include "serial/receive_loop.h"

#include <array>
#include <exception>

#include "serial/receive_buffer.h"

namespace tavik {

namespace {

// True, after telling the host, when the last failing call said the device is gone.
bool ReportedGone(ReceiveHost& host) {
  const int code = serial::LastPortError();
  if (!serial::IsDeviceGone(code) || host.StopRequested()) return false;
  host.PortLost(serial::SystemErrorText(code));
  return true;
}

}  // namespace

bool RunReceivePass(PortHandle port, const serial::ReadCanceller& canceller,
                    std::span<std::uint8_t, kReceiveChunkSize> chunk, ReceiveHost& host) {
  const auto waiting = serial::BytesWaiting(port);
  if (!waiting && ReportedGone(host)) return false;
  // Sleeping also when the status cannot be read keeps a port that fails for
  // another reason from turning this loop into a busy spin.
  host.Sleep(kReceivePollMs);
  if (!waiting || *waiting <= 0 || host.StopRequested()) return true;

  const auto read = serial::ReadPort(port, chunk, &canceller);
  if (!read) return !ReportedGone(host);
  if (host.StopRequested()) return true;
  const std::size_t count = *read;

  ReceiveBuffer& buffer = RxBuffer();
  if (buffer.WouldOverflow(count) && !host.HandOver(kBufferFullText)) return true;
  if (count == 0) return true;
  // The bytes are logged before they are stored: a command that sees its reply
  // complete in the buffer then always finds the reply's line in the log too.
  // The hand-over returns once the window thread has run it.
  host.HandOver(host.Render(std::span<const std::uint8_t>(chunk.data(), count)));
  buffer.Store(std::span<const std::uint8_t>(chunk.data(), count));
  return true;
}

void RunReceiveLoop(PortHandle port, const serial::ReadCanceller& canceller, ReceiveHost& host) {
  RxBuffer().Clear();
  // As large as the buffer, so that a long burst is taken in one read.
  std::array<std::uint8_t, kReceiveChunkSize> chunk{};
  do {
    try {
      if (!RunReceivePass(port, canceller, chunk, host)) return;
    } catch (const std::exception& error) {
      host.ShowError(std::string("Thread ") + error.what());
    }
  } while (!host.StopRequested());
}

}  // namespace tavik
