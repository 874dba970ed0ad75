// The one mapping from the system's error numbers to the port's error kinds.
#include "serial/port_error.h"

#include <cerrno>
#include <cstring>

namespace tavik::serial {
namespace {

PortErrorKind KindOf(int code) {
  switch (code) {
    case ENOENT:
      return PortErrorKind::kNotFound;
    case EACCES:
    case EPERM:
      return PortErrorKind::kPermission;
    case EBUSY:
      return PortErrorKind::kBusy;
    case ENOTTY:
      return PortErrorKind::kNotATerminal;
    case EIO:
    case ENXIO:
    case ENODEV:
      return PortErrorKind::kDeviceGone;
    case ETIMEDOUT:
      return PortErrorKind::kTimeout;
    case EINVAL:
      return PortErrorKind::kInvalidArgument;
    case EBADF:
      return PortErrorKind::kBadHandle;
    default:
      return PortErrorKind::kOther;
  }
}

// GNU and XSI strerror_r differ in their result; both are served.
[[maybe_unused]] const char* MessageFrom(const char* result, const char* /*buffer*/) {
  return result;
}
[[maybe_unused]] const char* MessageFrom(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

}  // namespace

PortError::PortError(PortStep step, int system_code)
    : step_(step), system_code_(system_code), kind_(KindOf(system_code)) {}

std::string PortError::SystemText() const {
  return SystemErrorText(system_code_);
}

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  std::string text = MessageFrom(strerror_r(code, buffer, sizeof buffer), buffer);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || text.back() == '.'))
    text.pop_back();
  return text;
}

}  // namespace tavik::serial
