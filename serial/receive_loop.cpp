// The receive loop.
#include "serial/receive_loop.h"

#include <array>
#include <exception>

#include "serial/receive_buffer.h"
#include "serial/rx_render.h"

namespace tavik {

void RunReceivePass(PortHandle port, const serial::ReadCanceller& canceller,
                    std::span<std::uint8_t, kReceiveChunkSize> chunk, ReceiveHost& host) {
  const auto waiting = serial::BytesWaiting(port);
  // Sleeping also when the status cannot be read keeps a vanished port (an
  // adapter pulled out) from turning this loop into a busy spin.
  host.Sleep(kReceivePollMs);
  if (!waiting || *waiting <= 0 || host.StopRequested()) return;

  const auto read = serial::ReadPort(port, chunk, &canceller);
  if (!read || host.StopRequested()) return;
  const std::size_t count = *read;

  ReceiveBuffer& buffer = RxBuffer();
  if (buffer.WouldOverflow(count) && !host.HandOver(kBufferFullText)) return;
  buffer.Store(std::span<const std::uint8_t>(chunk.data(), count));
  if (count == 0) return;
  host.HandOver(
      RenderReceivedBytes(std::span<const std::uint8_t>(chunk.data(), count), DisplayMode));
}

void RunReceiveLoop(PortHandle port, const serial::ReadCanceller& canceller, ReceiveHost& host) {
  RxBuffer().Clear();
  // As large as the buffer, so that a long burst is taken in one read.
  std::array<std::uint8_t, kReceiveChunkSize> chunk{};
  do {
    try {
      RunReceivePass(port, canceller, chunk, host);
    } catch (const std::exception& error) {
      host.ShowError(std::string("Thread ") + error.what());
    }
  } while (!host.StopRequested());
}

}  // namespace tavik
