// Loaded into ir-ctl with LD_PRELOAD, makes the plain file named by
// TAVIK_FAKE_LIRC_FILE pass for a LIRC transmitter that sends only pulses and
// spaces: ir-ctl then encodes scancodes itself and writes the durations into
// the file as 32-bit microsecond counts. Every other descriptor is left alone.
#include <dlfcn.h>
#include <linux/lirc.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsFakeDevice(int fd) {
  const char* wanted = std::getenv("TAVIK_FAKE_LIRC_FILE");
  if (wanted == nullptr) return false;
  char wanted_path[PATH_MAX];
  if (realpath(wanted, wanted_path) == nullptr) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char open_path[PATH_MAX];
  const ssize_t length = readlink(link, open_path, sizeof open_path - 1);
  if (length < 0) return false;
  open_path[length] = '\0';
  return std::strcmp(open_path, wanted_path) == 0;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <typename Stat>
void AsCharacterDevice(int fd, int result, Stat* info) {
  if (result == 0 && IsFakeDevice(fd)) info->st_mode = (info->st_mode & ~S_IFMT) | S_IFCHR;
}

}  // namespace

extern "C" {

int fstat(int fd, struct stat* info) noexcept {
  static const auto next = Next<int (*)(int, struct stat*)>("fstat");
  const int result = next(fd, info);
  AsCharacterDevice(fd, result, info);
  return result;
}

int fstat64(int fd, struct stat64* info) noexcept {
  static const auto next = Next<int (*)(int, struct stat64*)>("fstat64");
  const int result = next(fd, info);
  AsCharacterDevice(fd, result, info);
  return result;
}

int ioctl(int fd, unsigned long request, ...) noexcept {
  std::va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  static const auto next = Next<int (*)(int, unsigned long, void*)>("ioctl");
  if (!IsFakeDevice(fd)) return next(fd, request, argument);
  auto* value = static_cast<__u32*>(argument);
  if (request == LIRC_GET_FEATURES) {
    *value = LIRC_CAN_SEND_PULSE;
    return 0;
  }
  // Only pulse mode: refusing scancode mode makes ir-ctl encode in user space.
  if (request == LIRC_SET_SEND_MODE && *value == LIRC_MODE_PULSE) return 0;
  errno = request == LIRC_SET_SEND_MODE ? EINVAL : ENOTTY;
  return -1;
}

}  // extern "C"
