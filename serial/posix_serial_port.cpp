// The serial port on POSIX terminals (termios, poll, flock).
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>

#include "serial/serial_port.h"

namespace tavik::serial {
namespace {

PortError ErrnoIn(PortStep step) {
  return PortError(step, errno);
}

// Gives bytes still queued for sending a moment to go out before the line
// settings change under them; a line held by flow control is not waited for.
constexpr int kCloseDrainMs = 200;

void WaitForOutputSent(int fd) {
  for (int waited = 0; waited < kCloseDrainMs; waited += 5) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued == 0) return;
    ::usleep(5000);
  }
}

constexpr std::pair<std::int32_t, speed_t> kSpeeds[] = {
    {50, B50},           {75, B75},          {110, B110},         {134, B134},
    {150, B150},         {200, B200},        {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},      {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},    {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},  {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},  {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}};

std::optional<speed_t> SpeedFor(std::int32_t baud) {
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) return speed;
  }
  return std::nullopt;
}

using Clock = std::chrono::steady_clock;

}  // namespace

int MillisecondsUntil(Clock::time_point at) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(at - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

PortResult<PortHandle> OpenPort(const std::string& device_path) {
  // Only a terminal is a serial line. Anything else is refused before it is
  // opened: frames written into a regular file would overwrite it, and opening
  // a FIFO or a special device can block or have effects of its own.
  struct stat info {};
  if (::stat(device_path.c_str(), &info) == 0 && !S_ISCHR(info.st_mode))
    return PortError(PortStep::kOpen, ENOTTY);
  // Non-blocking, so that neither the opening nor a read ever waits for a
  // carrier; writes and waits use poll instead.
  const int fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrnoIn(PortStep::kOpen);
  // A character device that is not a terminal (/dev/null, say) has no line.
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) {
    ::close(fd);
    return PortError(PortStep::kOpen, ENOTTY);
  }
  // TIOCEXCL keeps other users out but not root; the advisory lock keeps out
  // every opener that asks for it, as this program does.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return PortError(PortStep::kOpen, EBUSY);
  }
  (void)::ioctl(fd, TIOCEXCL);
  return PortHandle::Opened(fd, settings);
}

PortFailure ClosePort(const PortHandle& port) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kClose, EBADF);
  // A terminal (the user's own, say) must not stay raw, nor closed to other
  // openers, once the program lets go of it. A vanished device refuses both.
  if (const auto& settings = port.LineAtOpen()) {
    WaitForOutputSent(fd);
    (void)::tcsetattr(fd, TCSANOW, &*settings);
  }
  (void)::ioctl(fd, TIOCNXCL);
  // Linux releases the descriptor whatever close reports, so it is never retried.
  if (::close(fd) != 0) return ErrnoIn(PortStep::kClose);
  return std::nullopt;
}

PortFailure SetRawLine(const PortHandle& port, std::int32_t baud) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kReadSettings, EBADF);
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return ErrnoIn(PortStep::kReadSettings);
  const auto speed = SpeedFor(baud);
  if (!speed) return PortError(PortStep::kSetLine, EINVAL);
  // A device line passes every byte through untouched; software flow control
  // would swallow the bytes 11 and 13 hexadecimal of a reply.
  ::cfmakeraw(&tio);
  tio.c_iflag &= ~(IXOFF | IXANY);
  tio.c_cflag &= ~(CSTOPB | PARODD);
  tio.c_cflag |= CREAD | CLOCAL;
  // With a minimum of 0 an empty line would read as end of file; with 1 the
  // non-blocking read says "try again" and waits are kept with poll.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, *speed);
  ::cfsetospeed(&tio, *speed);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return ErrnoIn(PortStep::kSetLine);
  return std::nullopt;
}

PortFailure SetModemLine(const PortHandle& port, ModemLine line, bool raised) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kModemLine, EBADF);
  int bits = line == ModemLine::kDtr ? TIOCM_DTR : TIOCM_RTS;
  if (::ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) != 0) return ErrnoIn(PortStep::kModemLine);
  return std::nullopt;
}

PortResult<int> BytesWaiting(const PortHandle& port) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kStatus, EBADF);
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) return ErrnoIn(PortStep::kStatus);
  return waiting;
}

PortFailure DiscardInput(const PortHandle& port) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kRead, EBADF);
  if (::tcflush(fd, TCIFLUSH) != 0) return ErrnoIn(PortStep::kRead);
  return std::nullopt;
}

PortResult<std::size_t> ReadAvailable(const PortHandle& port, std::span<std::uint8_t> into) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kRead, EBADF);
  std::size_t got = 0;
  while (got < into.size()) {
    const ssize_t result = ::read(fd, into.data() + got, into.size() - got);
    if (result > 0) {
      got += static_cast<std::size_t>(result);
      continue;
    }
    if (result == 0) break;  // the other side has gone: end of file
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK || got > 0) break;
    return ErrnoIn(PortStep::kRead);
  }
  return got;
}

PortFailure WritePort(const PortHandle& port, std::span<const std::uint8_t> bytes) {
  const int fd = port.Descriptor();
  if (fd < 0) return PortError(PortStep::kWrite, EBADF);
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result >= 0) {
      written += static_cast<std::size_t>(result);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ErrnoIn(PortStep::kWrite);
    const int wait_ms = MillisecondsUntil(deadline);
    if (wait_ms == 0) return PortError(PortStep::kWrite, ETIMEDOUT);
    pollfd watched{fd, POLLOUT, 0};
    if (::poll(&watched, 1, wait_ms) < 0 && errno != EINTR) return ErrnoIn(PortStep::kWrite);
  }
  return std::nullopt;
}

}  // namespace tavik::serial
