// The pseudo-terminal device simulator.
#include "tools/devsim/device_simulator.h"

#include "tools/devsim/ir_capture.h"

#include "device/frame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tavik::devsim {
namespace {

constexpr int kDrainLimitMs = 2000;
constexpr char kExtraByte = static_cast<char>(0xEE);

void Wake(int fd) {
  const char byte = 1;
  (void)!::write(fd, &byte, 1);
}

}  // namespace

DeviceSimulator::DeviceSimulator() = default;

DeviceSimulator::~DeviceSimulator() {
  Stop();
}

bool DeviceSimulator::Start() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    error_ = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  char name[128] = {};
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    error_ = std::string("ptsname: ") + std::strerror(errno);
    return false;
  }
  slave_path_ = name;
  // Both sides share one set of line settings; a fresh slave echoes and edits
  // lines, which would send every frame straight back.
  own_slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios tio{};
  if (own_slave_ < 0 || ::tcgetattr(master_, &tio) != 0) {
    error_ = std::string("cannot open ") + name + ": " + std::strerror(errno);
    return false;
  }
  ::cfmakeraw(&tio);
  ::tcsetattr(master_, TCSANOW, &tio);
  // Writes must never block a stop when nobody reads the line.
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  wake_read_ = ends[0];
  wake_write_ = ends[1];
  thread_ = std::thread([this] { Run(); });
  return true;
}

void DeviceSimulator::SetBehaviour(const Behaviour& behaviour) {
  const std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
}

void DeviceSimulator::SendUnsolicited(std::string bytes) {
  {
    const std::lock_guard lock(mutex_);
    unsolicited_.push_back(std::move(bytes));
  }
  if (wake_write_ >= 0) Wake(wake_write_);
}

void DeviceSimulator::Vanish() {
  {
    const std::lock_guard lock(mutex_);
    vanish_requested_ = true;
  }
  changed_.notify_all();
  if (wake_write_ >= 0) Wake(wake_write_);
}

std::string DeviceSimulator::ReceivedBytes() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::string> DeviceSimulator::ReceivedFrames() const {
  const std::lock_guard lock(mutex_);
  return frames_;
}

int DeviceSimulator::RepliesSent() const {
  const std::lock_guard lock(mutex_);
  return replies_;
}

bool DeviceSimulator::Vanished() const {
  const std::lock_guard lock(mutex_);
  return vanished_;
}

std::uint8_t DeviceSimulator::FreqCode() const {
  const std::lock_guard lock(mutex_);
  return model_.FreqCode();
}

std::uint8_t DeviceSimulator::ModeFlags() const {
  const std::lock_guard lock(mutex_);
  return model_.ModeFlags();
}

void DeviceSimulator::SetTemperature(std::int16_t sixteenths) {
  const std::lock_guard lock(mutex_);
  model_.SetTemperature(sixteenths);
}

void DeviceSimulator::SetThermometerFaults(const ThermometerFaults& faults) {
  const std::lock_guard lock(mutex_);
  model_.SetThermometerFaults(faults);
}

std::array<std::uint8_t, 3> DeviceSimulator::ThermometerSettings() const {
  const std::lock_guard lock(mutex_);
  return {model_.UserTh(), model_.UserTl(), model_.Configuration()};
}

bool DeviceSimulator::CaptureIrCode() {
  {
    const std::lock_guard lock(mutex_);
    if (!model_.CapturingIrCodes()) return false;
    unsolicited_.push_back(CapturedIrCode());
  }
  if (wake_write_ >= 0) Wake(wake_write_);
  return true;
}

bool DeviceSimulator::WaitForFrames(std::size_t count, int timeout_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return frames_.size() >= count; });
}

void DeviceSimulator::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (wake_write_ >= 0) Wake(wake_write_);
  if (thread_.joinable()) thread_.join();
  CloseDeviceSide(true);
  for (int* fd : {&wake_read_, &wake_write_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool DeviceSimulator::Pause(int milliseconds) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [&] { return stopping_ || vanish_requested_; });
}

void DeviceSimulator::WriteAll(const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size() && master_ >= 0) {
    const ssize_t result = ::write(master_, bytes.data() + written, bytes.size() - written);
    if (result > 0) {
      written += static_cast<std::size_t>(result);
    } else if (result < 0 && errno == EAGAIN) {
      {
        const std::lock_guard lock(mutex_);
        if (stopping_ || vanish_requested_) return;
      }
      pollfd writable{master_, POLLOUT, 0};
      ::poll(&writable, 1, 20);
    } else if (result < 0 && errno != EINTR) {
      return;
    }
  }
}

void DeviceSimulator::CloseDeviceSide(bool drain) {
  if (drain && own_slave_ >= 0 && master_ >= 0) {
    // The reader may not have taken the last reply yet; closing now would throw it away.
    for (int waited = 0; waited < kDrainLimitMs; waited += 5) {
      int unread = 0;
      if (::ioctl(own_slave_, FIONREAD, &unread) != 0 || unread == 0) break;
      ::usleep(5000);
    }
  }
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  // A device that vanishes keeps its own end of the line until the simulator
  // stops: the system gives the terminal's number to no new one meanwhile, so
  // the path that still names this line never leads to another simulator's.
  if (drain && own_slave_ >= 0) {
    ::close(own_slave_);
    own_slave_ = -1;
  }
  const std::lock_guard lock(mutex_);
  vanished_ = !drain || vanished_;
}

void DeviceSimulator::Answer(const std::string& frame, const Behaviour& behaviour) {
  std::optional<std::string> reply;
  {
    const std::lock_guard lock(mutex_);
    reply = model_.Reply(frame);
  }
  if (!reply || behaviour.silent) return;
  if (behaviour.length_change < 0) {
    reply->resize(reply->size() -
                  std::min(reply->size(), static_cast<std::size_t>(-behaviour.length_change)));
  } else {
    reply->append(static_cast<std::size_t>(behaviour.length_change), kExtraByte);
  }
  if (behaviour.reply_delay_ms > 0 && !Pause(behaviour.reply_delay_ms)) return;
  if (behaviour.burst_gap_ms > 0 && reply->size() > 1) {
    const std::size_t half = reply->size() / 2;
    WriteAll(reply->substr(0, half));
    if (!Pause(behaviour.burst_gap_ms)) return;
    WriteAll(reply->substr(half));
  } else {
    WriteAll(*reply);
  }
  const std::lock_guard lock(mutex_);
  ++replies_;
}

void DeviceSimulator::Run() {
  std::string pending;
  for (;;) {
    std::deque<std::string> unsolicited;
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
      if (vanish_requested_) break;
      unsolicited.swap(unsolicited_);
    }
    for (const std::string& bytes : unsolicited) WriteAll(bytes);

    pollfd watched[2] = {{master_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
    if ((watched[1].revents & POLLIN) != 0) {
      char drop[64];
      while (::read(wake_read_, drop, sizeof drop) > 0) {
      }
    }
    if ((watched[0].revents & (POLLIN | POLLHUP)) == 0) continue;
    char bytes[512];
    const ssize_t got = ::read(master_, bytes, sizeof bytes);
    if (got <= 0) {
      Pause(10);  // a hang-up on the line: look again shortly
      continue;
    }
    pending.append(bytes, static_cast<std::size_t>(got));
    {
      const std::lock_guard lock(mutex_);
      received_.append(bytes, static_cast<std::size_t>(got));
    }
    while (pending.size() >= kFrameLength) {
      const std::string frame = pending.substr(0, kFrameLength);
      pending.erase(0, kFrameLength);
      Behaviour behaviour;
      {
        const std::lock_guard lock(mutex_);
        frames_.push_back(frame);
        behaviour = behaviour_;
        if (behaviour.vanish_on_next_frame) vanish_requested_ = true;
      }
      changed_.notify_all();
      if (behaviour.vanish_on_next_frame) break;
      Answer(frame, behaviour);
    }
  }
  CloseDeviceSide(false);
}

}  // namespace tavik::devsim
