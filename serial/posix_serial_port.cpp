// The serial-port interface on POSIX terminals (termios, poll, flock).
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
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "serial/serial_port.h"

namespace tavik::serial {
namespace {

static_assert(sizeof(termios) <= sizeof(LineState::native));

thread_local int last_error = 0;

bool Fail(int code) {
  last_error = code;
  return false;
}

bool FailWithErrno() {
  return Fail(errno);
}

// The descriptor of an open handle, or -1 with EBADF noted.
int DescriptorOf(PortHandle port) {
  const int fd = port.Descriptor();
  if (fd < 0) Fail(EBADF);
  return fd;
}

// What the program keeps about each open descriptor. Terminals keep no read
// time-outs of their own, so they are held here, as a fresh port reports them:
// all zero. The line settings found at the opening are put back at the close.
struct PortRecord {
  ReadTimeouts timeouts;
  std::optional<termios> settings_at_open;
};

class PortTable {
 public:
  ReadTimeouts Timeouts(int fd) {
    const std::lock_guard lock(mutex_);
    const auto found = table_.find(fd);
    return found == table_.end() ? ReadTimeouts{} : found->second.timeouts;
  }
  void SetTimeouts(int fd, const ReadTimeouts& timeouts) {
    const std::lock_guard lock(mutex_);
    table_[fd].timeouts = timeouts;
  }
  void Start(int fd, std::optional<termios> settings_at_open) {
    const std::lock_guard lock(mutex_);
    table_[fd] = PortRecord{{}, settings_at_open};
  }
  // The record of a descriptor about to close; nothing is kept for it afterwards.
  PortRecord Take(int fd) {
    const std::lock_guard lock(mutex_);
    const auto found = table_.find(fd);
    if (found == table_.end()) return {};
    PortRecord record = found->second;
    table_.erase(found);
    return record;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<int, PortRecord> table_;
};

PortTable& Ports() {
  static PortTable table;
  return table;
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

std::int32_t BaudFor(speed_t speed) {
  for (const auto& [rate, known] : kSpeeds) {
    if (known == speed) return rate;
  }
  return 0;
}

// GNU and XSI strerror_r differ in their result; both are served.
[[maybe_unused]] const char* MessageFrom(const char* result, const char* /*buffer*/) {
  return result;
}
[[maybe_unused]] const char* MessageFrom(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point at) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(at - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace

int LastPortError() {
  return last_error;
}

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  std::string text = MessageFrom(strerror_r(code, buffer, sizeof buffer), buffer);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || text.back() == '.'))
    text.pop_back();
  return text;
}

bool IsDeviceGone(int code) {
  return code == EIO || code == ENXIO || code == ENODEV;
}

PortHandle OpenPort(const std::string& device_path) {
  // Only a terminal is a serial line. Anything else is refused before it is
  // opened: frames written into a regular file would overwrite it, and opening
  // a FIFO or a special device can block or have effects of its own.
  struct stat info {};
  if (::stat(device_path.c_str(), &info) == 0 && !S_ISCHR(info.st_mode)) {
    Fail(ENOTTY);
    return PortHandle::Invalid();
  }
  // Non-blocking, so that neither the opening nor a read ever waits for a
  // carrier; reads and writes wait with poll instead.
  const int fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    FailWithErrno();
    return PortHandle::Invalid();
  }
  // A character device that is not a terminal (/dev/null, say) has no line.
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) {
    ::close(fd);
    Fail(ENOTTY);
    return PortHandle::Invalid();
  }
  // TIOCEXCL keeps other users out but not root; the advisory lock keeps out
  // every opener that asks for it, as this program does.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    Fail(EBUSY);
    return PortHandle::Invalid();
  }
  (void)::ioctl(fd, TIOCEXCL);
  Ports().Start(fd, settings);
  return PortHandle::FromDescriptor(fd);
}

bool ClosePort(PortHandle port) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  // A terminal (the user's own, say) must not stay raw, nor closed to other
  // openers, once the program lets go of it. A vanished device refuses both.
  if (const auto settings = Ports().Take(fd).settings_at_open) {
    WaitForOutputSent(fd);
    (void)::tcsetattr(fd, TCSANOW, &*settings);
  }
  (void)::ioctl(fd, TIOCNXCL);
  // Linux releases the descriptor whatever close reports, so it is never retried.
  return ::close(fd) == 0 || FailWithErrno();
}

std::optional<LineState> GetLineState(PortHandle port) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return std::nullopt;
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    FailWithErrno();
    return std::nullopt;
  }
  LineState state;
  state.baud_rate = BaudFor(::cfgetospeed(&tio));
  switch (tio.c_cflag & CSIZE) {
    case CS5:
      state.byte_size = 5;
      break;
    case CS6:
      state.byte_size = 6;
      break;
    case CS7:
      state.byte_size = 7;
      break;
    default:
      state.byte_size = 8;
      break;
  }
  state.parity = (tio.c_cflag & PARENB) == 0 ? 0 : ((tio.c_cflag & PARODD) != 0 ? 1 : 2);
  state.stop_bits = (tio.c_cflag & CSTOPB) != 0 ? 2 : 0;
  std::memcpy(state.native.data(), &tio, sizeof tio);
  return state;
}

bool SetLineState(PortHandle port, const LineState& state) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  termios tio{};
  std::memcpy(&tio, state.native.data(), sizeof tio);
  const auto speed = SpeedFor(state.baud_rate);
  if (!speed || state.byte_size < 5 || state.byte_size > 8 || state.parity > 2 ||
      (state.stop_bits != 0 && state.stop_bits != 2)) {
    return Fail(EINVAL);
  }
  ::cfsetispeed(&tio, *speed);
  ::cfsetospeed(&tio, *speed);
  constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB)) | kSizes[state.byte_size - 5];
  if (state.parity != 0) tio.c_cflag |= PARENB | (state.parity == 1 ? PARODD : 0);
  if (state.stop_bits == 2) tio.c_cflag |= CSTOPB;
  // A device line passes every byte through untouched: no echo, no line
  // editing, no signals, no translation and no software flow control, which
  // would swallow the bytes 11 and 13 hexadecimal of a reply.
  tio.c_cflag |= CREAD | CLOCAL;
  tio.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // With a minimum of 0 an empty line would read as end of file; with 1 the
  // non-blocking read says "try again" and the time-outs are kept with poll.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &tio) == 0 || FailWithErrno();
}

bool SetModemLine(PortHandle port, ModemLine line, bool raised) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  int bits = line == ModemLine::kDtr ? TIOCM_DTR : TIOCM_RTS;
  return ::ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0 || FailWithErrno();
}

std::optional<ReadTimeouts> GetReadTimeouts(PortHandle port) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return std::nullopt;
  if (::fcntl(fd, F_GETFD) < 0) {
    FailWithErrno();
    return std::nullopt;
  }
  return Ports().Timeouts(fd);
}

bool SetReadTimeouts(PortHandle port, const ReadTimeouts& timeouts) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  if (::fcntl(fd, F_GETFD) < 0) return FailWithErrno();
  if (timeouts.interval_ms < 0 || timeouts.total_multiplier_ms < 0 ||
      timeouts.total_constant_ms < 0) {
    return Fail(EINVAL);
  }
  Ports().SetTimeouts(fd, timeouts);
  return true;
}

bool WatchReceivedCharacters(PortHandle port, bool /*watch*/) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  return ::fcntl(fd, F_GETFD) >= 0 || FailWithErrno();
}

std::optional<int> BytesWaiting(PortHandle port) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return std::nullopt;
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) {
    FailWithErrno();
    return std::nullopt;
  }
  return waiting;
}

bool DiscardInput(PortHandle port) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  return ::tcflush(fd, TCIFLUSH) == 0 || FailWithErrno();
}

ReadCanceller::ReadCanceller() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_ = ends[0];
    wake_write_ = ends[1];
  }
}

ReadCanceller::~ReadCanceller() {
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
}

void ReadCanceller::Cancel() {
  cancelled_.store(true);
  if (wake_write_ >= 0) {
    const char wake = 1;
    (void)!::write(wake_write_, &wake, 1);
  }
}

std::optional<std::size_t> ReadPort(PortHandle port, std::span<std::uint8_t> into,
                                    const ReadCanceller* canceller) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return std::nullopt;
  if (into.empty()) return 0;
  const ReadTimeouts timeouts = Ports().Timeouts(fd);
  const auto start = Clock::now();
  const bool has_total = timeouts.total_multiplier_ms > 0 || timeouts.total_constant_ms > 0;
  const auto total_deadline =
      start + std::chrono::milliseconds(static_cast<long long>(timeouts.total_multiplier_ms) *
                                            static_cast<long long>(into.size()) +
                                        timeouts.total_constant_ms);
  std::size_t got = 0;
  Clock::time_point last_byte{};
  while (got < into.size()) {
    if (canceller != nullptr && canceller->IsCancelled()) return got;
    const ssize_t result = ::read(fd, into.data() + got, into.size() - got);
    if (result > 0) {
      got += static_cast<std::size_t>(result);
      last_byte = Clock::now();
      continue;
    }
    if (result == 0) return got;  // the other side has gone: end of file
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      if (got > 0) return got;
      FailWithErrno();
      return std::nullopt;
    }
    int wait_ms = -1;
    if (has_total) wait_ms = MillisecondsUntil(total_deadline);
    if (got > 0 && timeouts.interval_ms > 0) {
      const int quiet_left =
          MillisecondsUntil(last_byte + std::chrono::milliseconds(timeouts.interval_ms));
      wait_ms = wait_ms < 0 ? quiet_left : std::min(wait_ms, quiet_left);
    }
    if (wait_ms == 0) return got;
    pollfd watched[2] = {{fd, POLLIN, 0},
                         {canceller != nullptr ? canceller->WakeDescriptor() : -1, POLLIN, 0}};
    if (::poll(watched, 2, wait_ms) < 0 && errno != EINTR) {
      if (got > 0) return got;
      FailWithErrno();
      return std::nullopt;
    }
  }
  return got;
}

bool WritePort(PortHandle port, std::span<const std::uint8_t> bytes) {
  const int fd = DescriptorOf(port);
  if (fd < 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result >= 0) {
      written += static_cast<std::size_t>(result);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return FailWithErrno();
    const int wait_ms = MillisecondsUntil(deadline);
    if (wait_ms == 0) return Fail(ETIMEDOUT);
    pollfd watched{fd, POLLOUT, 0};
    if (::poll(&watched, 1, wait_ms) < 0 && errno != EINTR) return FailWithErrno();
  }
  return true;
}

}  // namespace tavik::serial
