// Opening a /dev/lircN character device and asking it what it can do: the one
// place that turns the system's refusals into plain messages.
#pragma once

#include <cstdint>
#include <string>

#include "lirc/lirc_error.h"

namespace tavik {

// An open descriptor, closed when dropped.
class LircDescriptor {
 public:
  LircDescriptor() = default;
  explicit LircDescriptor(int fd) : fd_(fd) {}
  LircDescriptor(LircDescriptor&& other) noexcept;
  LircDescriptor& operator=(LircDescriptor&& other) noexcept;
  LircDescriptor(const LircDescriptor&) = delete;
  LircDescriptor& operator=(const LircDescriptor&) = delete;
  ~LircDescriptor();

  [[nodiscard]] int get() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
};

struct OpenedLirc {
  LircDescriptor descriptor;
  std::uint32_t features = 0;  // LIRC_GET_FEATURES
};

// Opens `path` with `flags` (O_RDONLY | O_NONBLOCK to receive, O_WRONLY to
// send) and reads its features; a path that is missing, not the user's to
// open, or no lirc device gets its message.
[[nodiscard]] LircResult<OpenedLirc> OpenLircDevice(const std::string& path, int flags);

// The device's own name, "lirc0" for "/dev/lirc0".
[[nodiscard]] std::string LircDeviceName(const std::string& path);

// A failed system call on an open device: kGone for the errors of a device
// that went away (ENODEV, EIO, ENXIO...), else kSystem; `what` says what was
// being done.
[[nodiscard]] LircError LircCallError(const std::string& path, const std::string& what,
                                      int error_number);

}  // namespace tavik
