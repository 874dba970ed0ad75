// A pseudo-terminal of the test's own in the state a user's terminal is in (line
// editing, echo, 9600 baud), watched through a descriptor of the test's own.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tavik::testing {

class CookedTerminal {
 public:
  CookedTerminal() = default;
  ~CookedTerminal() {
    if (watcher_ >= 0) ::close(watcher_);
    if (master_ >= 0) ::close(master_);
  }
  CookedTerminal(const CookedTerminal&) = delete;
  CookedTerminal& operator=(const CookedTerminal&) = delete;

  // False with Error() when the terminal cannot be made.
  bool Start() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
      return Failed("pseudo-terminal");
    }
    path_ = name;
    watcher_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    if (watcher_ < 0 || ::tcgetattr(watcher_, &tio) != 0) return Failed(path_);
    tio.c_lflag |= ICANON | ECHO | ISIG;
    tio.c_iflag |= ICRNL | IXON;
    tio.c_oflag |= OPOST;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(watcher_, TCSANOW, &tio) != 0 || ::tcgetattr(watcher_, &before_) != 0)
      return Failed(path_);
    return true;
  }

  // Changes the line's speed before the program opens it; the new settings are
  // those IsAsBefore() compares with.
  bool SetSpeed(speed_t speed) {
    termios tio = Now();
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return ::tcsetattr(watcher_, TCSANOW, &tio) == 0 && ::tcgetattr(watcher_, &before_) == 0;
  }

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] const std::string& Error() const { return error_; }

  // The line as a serial device needs it: no editing, no echo, at `speed`.
  [[nodiscard]] bool IsRawAt(speed_t speed) const {
    const termios now = Now();
    return (now.c_lflag & (ICANON | ECHO | ISIG)) == 0 && ::cfgetospeed(&now) == speed;
  }
  // Every setting as it was before the program opened the line.
  [[nodiscard]] bool IsAsBefore() const {
    const termios now = Now();
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag &&
           now.c_oflag == before_.c_oflag && now.c_cflag == before_.c_cflag &&
           ::cfgetospeed(&now) == ::cfgetospeed(&before_) &&
           std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
  }
  // Whether openers other than root are kept out (1) or not (0).
  [[nodiscard]] int Exclusive() const {
    int exclusive = -1;
    if (::ioctl(watcher_, TIOCGEXCL, &exclusive) != 0) return -1;
    return exclusive;
  }

 private:
  [[nodiscard]] termios Now() const {
    termios now{};
    ::tcgetattr(watcher_, &now);
    return now;
  }
  bool Failed(const std::string& what) {
    error_ = what + ": " + std::strerror(errno);
    return false;
  }

  int master_ = -1;
  int watcher_ = -1;
  std::string path_;
  std::string error_;
  termios before_{};
};

}  // namespace tavik::testing
