// The receive loop.
#include "serial/receive_loop.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>

#include "serial/receive_buffer.h"

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

// True, after telling the host, when the error says the device is gone.
bool ReportedGone(const serial::PortError& error, ReceiveHost& host) {
  if (!error.DeviceGone() || host.StopRequested()) return false;
  host.PortLost(error.SystemText());
  return true;
}

}  // namespace

serial::PortResult<std::size_t> ReadBurst(PortHandle port, std::span<std::uint8_t> into,
                                          const serial::ReadCanceller* canceller,
                                          BurstTiming timing) {
  const bool has_total = timing.per_byte_ms > 0;
  const auto total_deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(timing.per_byte_ms) *
                                               static_cast<long long>(into.size()));
  std::size_t got = 0;
  Clock::time_point last_byte{};
  while (got < into.size()) {
    if (canceller != nullptr && canceller->IsCancelled()) return got;
    const auto read = serial::ReadAvailable(port, into.subspan(got));
    if (!read) {
      if (got > 0) return got;
      return read.error();
    }
    if (*read > 0) {
      got += *read;
      last_byte = Clock::now();
      continue;
    }
    int wait_ms = has_total ? serial::MillisecondsUntil(total_deadline) : -1;
    if (got > 0 && timing.quiet_ms > 0) {
      const int quiet_left =
          serial::MillisecondsUntil(last_byte + std::chrono::milliseconds(timing.quiet_ms));
      wait_ms = wait_ms < 0 ? quiet_left : std::min(wait_ms, quiet_left);
    }
    // Over, cancelled, or the other side has hung up.
    if (wait_ms == 0 || !serial::WaitReadable(port, wait_ms, canceller)) return got;
  }
  return got;
}

bool RunReceivePass(PortHandle port, const serial::ReadCanceller& canceller,
                    std::span<std::uint8_t, kReceiveChunkSize> chunk, ReceiveHost& host,
                    BurstTiming timing) {
  const auto waiting = serial::BytesWaiting(port);
  if (!waiting && ReportedGone(waiting.error(), host)) return false;
  // Sleeping also when the status cannot be read keeps a port that fails for
  // another reason from turning this loop into a busy spin.
  host.Sleep(kReceivePollMs);
  if (!waiting || *waiting <= 0 || host.StopRequested()) return true;

  const auto read = ReadBurst(port, chunk, &canceller, timing);
  if (!read) return !ReportedGone(read.error(), host);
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

void RunReceiveLoop(PortHandle port, const serial::ReadCanceller& canceller, ReceiveHost& host,
                    BurstTiming timing) {
  RxBuffer().Clear();
  // As large as the buffer, so that a long burst is taken in one read.
  std::array<std::uint8_t, kReceiveChunkSize> chunk{};
  do {
    try {
      if (!RunReceivePass(port, canceller, chunk, host, timing)) return;
    } catch (const std::exception& error) {
      host.ShowError(std::string("Thread ") + error.what());
    }
  } while (!host.StopRequested());
}

}  // namespace tavik
