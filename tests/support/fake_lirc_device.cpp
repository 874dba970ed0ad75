// Preloaded (LD_PRELOAD) into ir-ctl or tavik-decode, makes the plain file or
// FIFO named by TAVIK_FAKE_LIRC_FILE pass for a lirc device; every other
// descriptor is left alone. TAVIK_FAKE_LIRC_ROLE says which device it is:
//
//   send (the default)  a transmitter that sends only pulses and spaces: ir-ctl
//                       then encodes scancodes itself, and every write lands in
//                       the file as it was written, 32-bit microsecond counts.
//   receive             a mode2 receiver: reads give the file's 32-bit samples,
//                       which the test wrote (a FIFO lets it write them while
//                       the reader waits).
//   loopback            both, as the kernel's rc-loopback: what is written is
//                       checked as the kernel checks a write and comes back as
//                       received samples (pulses, spaces, then a timeout).
//
// The ioctls are answered as a real device answers them. The receiver's
// settable timeout range is TAVIK_FAKE_LIRC_TIMEOUT_RANGE ("MIN:MAX" in us,
// default 1000:1000000; "none": a receiver without the setting), and
// TAVIK_FAKE_LIRC_FEATURES (a number) replaces the role's features. Every
// setting made is appended to the file TAVIK_FAKE_LIRC_LOG, one "name value"
// line each, when that is set.
//
// The device goes away (reads fail with ENODEV, poll reports POLLHUP) where
// the samples hold kFakeLircVanish, and when a FIFO's writer has closed it. At
// the end of a regular file a non-blocking read finds nothing yet (EAGAIN) and
// poll waits; a blocking reader finds the device gone, so it cannot hang.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/lirc.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kFakeLircVanish = 0xFFFFFFFFu;
constexpr std::uint32_t kLoopbackTimeoutUs = 125000;

enum class Role { kSend, kReceive, kLoopback };

Role RoleOf() {
  const char* role = std::getenv("TAVIK_FAKE_LIRC_ROLE");
  if (role == nullptr || std::strcmp(role, "send") == 0) return Role::kSend;
  return std::strcmp(role, "loopback") == 0 ? Role::kLoopback : Role::kReceive;
}

bool Receives() {
  return RoleOf() != Role::kSend;
}

bool IsFakeDevice(int fd) {
  const char* wanted = std::getenv("TAVIK_FAKE_LIRC_FILE");
  if (wanted == nullptr || fd < 0) return false;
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

// Which descriptors have found the device gone.
constexpr int kMostDescriptors = 4096;
std::array<std::atomic<bool>, kMostDescriptors> gone{};

bool IsGone(int fd) {
  return fd >= 0 && fd < kMostDescriptors && gone[fd].load();
}
void SetGone(int fd, bool value) {
  if (fd >= 0 && fd < kMostDescriptors) gone[fd].store(value);
}

void Log(const char* name, std::uint32_t value) {
  const char* path = std::getenv("TAVIK_FAKE_LIRC_LOG");
  if (path == nullptr) return;
  if (FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s %u\n", name, value);
    std::fclose(log);
  }
}

struct TimeoutRange {
  bool settable = true;
  std::uint32_t lowest = 1000;
  std::uint32_t highest = 1000000;
};

TimeoutRange TimeoutRangeOf() {
  TimeoutRange range;
  const char* text = std::getenv("TAVIK_FAKE_LIRC_TIMEOUT_RANGE");
  if (text == nullptr) return range;
  if (std::strcmp(text, "none") == 0) {
    range.settable = false;
    return range;
  }
  unsigned lowest = 0, highest = 0;
  if (std::sscanf(text, "%u:%u", &lowest, &highest) == 2) {
    range.lowest = lowest;
    range.highest = highest;
  }
  return range;
}

std::uint32_t FeaturesOf() {
  if (const char* given = std::getenv("TAVIK_FAKE_LIRC_FEATURES")) {
    return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 0));
  }
  const std::uint32_t sends = LIRC_CAN_SEND_PULSE;
  const std::uint32_t receives = LIRC_CAN_REC_MODE2 | LIRC_CAN_MEASURE_CARRIER |
                                 LIRC_CAN_USE_WIDEBAND_RECEIVER | LIRC_CAN_GET_REC_RESOLUTION |
                                 (TimeoutRangeOf().settable ? LIRC_CAN_SET_REC_TIMEOUT : 0);
  switch (RoleOf()) {
    case Role::kSend:
      return sends;
    case Role::kReceive:
      return receives;
    case Role::kLoopback:
      return sends | receives | LIRC_CAN_SET_SEND_CARRIER | LIRC_CAN_SET_SEND_DUTY_CYCLE;
  }
  return 0;
}

std::uint32_t rec_timeout = 125000;

// The answer a lirc device gives to `request`; -1 with errno set when it refuses.
int Answer(unsigned long request, std::uint32_t* value) {
  const std::uint32_t features = FeaturesOf();
  const bool receives = (features & LIRC_CAN_REC_MODE2) != 0;
  const TimeoutRange range = TimeoutRangeOf();
  const auto refuse = [](int error_number) {
    errno = error_number;
    return -1;
  };
  const auto accept = [&](const char* name) {
    Log(name, *value);
    return 0;
  };
  switch (request) {
    case LIRC_GET_FEATURES:
      *value = features;
      return 0;
    case LIRC_GET_SEND_MODE:
      *value = LIRC_MODE_PULSE;
      return (features & LIRC_CAN_SEND_PULSE) != 0 ? 0 : refuse(ENOTTY);
    // Only pulse mode: refusing scancode mode makes ir-ctl encode in user space.
    case LIRC_SET_SEND_MODE:
      if ((features & LIRC_CAN_SEND_PULSE) == 0) return refuse(ENOTTY);
      return *value == LIRC_MODE_PULSE ? 0 : refuse(EINVAL);
    case LIRC_GET_REC_MODE:
      *value = LIRC_MODE_MODE2;
      return receives ? 0 : refuse(ENOTTY);
    case LIRC_SET_REC_MODE:
      if (!receives) return refuse(ENOTTY);
      return *value == LIRC_MODE_MODE2 ? accept("rec_mode") : refuse(EINVAL);
    case LIRC_GET_REC_RESOLUTION:
      *value = 50;
      return receives ? 0 : refuse(ENOTTY);
    case LIRC_GET_MIN_TIMEOUT:
    case LIRC_GET_MAX_TIMEOUT:
    case LIRC_SET_REC_TIMEOUT:
    case LIRC_GET_REC_TIMEOUT:
      if ((features & LIRC_CAN_SET_REC_TIMEOUT) == 0) return refuse(ENOTTY);
      if (request == LIRC_GET_MIN_TIMEOUT) *value = range.lowest;
      if (request == LIRC_GET_MAX_TIMEOUT) *value = range.highest;
      if (request == LIRC_GET_REC_TIMEOUT) *value = rec_timeout;
      if (request != LIRC_SET_REC_TIMEOUT) return 0;
      if (*value < range.lowest || *value > range.highest) return refuse(EINVAL);
      rec_timeout = *value;
      return accept("rec_timeout");
    case LIRC_SET_REC_TIMEOUT_REPORTS:
      return receives ? accept("rec_timeout_reports") : refuse(ENOTTY);
    case LIRC_SET_WIDEBAND_RECEIVER:
      if ((features & LIRC_CAN_USE_WIDEBAND_RECEIVER) == 0) return refuse(ENOTTY);
      return accept("wideband_receiver");
    case LIRC_SET_MEASURE_CARRIER_MODE:
      if ((features & LIRC_CAN_MEASURE_CARRIER) == 0) return refuse(ENOTTY);
      return accept("measure_carrier");
    case LIRC_SET_SEND_CARRIER:
      if ((features & LIRC_CAN_SET_SEND_CARRIER) == 0) return refuse(ENOTTY);
      return *value >= 20000 && *value <= 500000 ? accept("send_carrier") : refuse(EINVAL);
    case LIRC_SET_SEND_DUTY_CYCLE:
      if ((features & LIRC_CAN_SET_SEND_DUTY_CYCLE) == 0) return refuse(ENOTTY);
      return *value >= 1 && *value <= 99 ? accept("send_duty_cycle") : refuse(EINVAL);
    default:
      return refuse(ENOTTY);
  }
}

template <typename Stat>
void AsCharacterDevice(int fd, int result, Stat* info) {
  if (result == 0 && IsFakeDevice(fd)) info->st_mode = (info->st_mode & ~S_IFMT) | S_IFCHR;
}

bool IsRegularFile(int fd) {
  static const auto real_fstat = Next<int (*)(int, struct stat*)>("fstat");
  struct stat info {};
  return real_fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Samples wait in a regular file beyond the descriptor's place.
bool HasSamplesWaiting(int fd) {
  static const auto real_fstat = Next<int (*)(int, struct stat*)>("fstat");
  struct stat info {};
  const off_t place = lseek(fd, 0, SEEK_CUR);
  return real_fstat(fd, &info) == 0 && place >= 0 && place < info.st_size;
}

// The kernel's checks on a write of pulses and spaces, then the samples a
// receiver on the other end gets for it.
ssize_t Loopback(int fd, const void* buffer, size_t bytes) {
  const std::size_t count = bytes / sizeof(std::uint32_t);
  if (bytes % sizeof(std::uint32_t) != 0 || count % 2 == 0 || count > 1024) {
    errno = EINVAL;
    return -1;
  }
  std::vector<std::uint32_t> values(count);
  std::memcpy(values.data(), buffer, bytes);
  std::uint64_t total = 0;
  std::vector<std::uint32_t> samples;
  for (std::size_t i = 0; i < count; ++i) {
    total += values[i];
    if (values[i] == 0 || total > 500000) {
      errno = EINVAL;
      return -1;
    }
    samples.push_back(i % 2 == 0 ? LIRC_PULSE(values[i]) : LIRC_SPACE(values[i]));
  }
  samples.push_back(LIRC_TIMEOUT(kLoopbackTimeoutUs));
  static const auto real_fstat = Next<int (*)(int, struct stat*)>("fstat");
  struct stat info {};
  if (real_fstat(fd, &info) != 0) return -1;
  const std::size_t sample_bytes = samples.size() * sizeof(std::uint32_t);
  if (pwrite(fd, samples.data(), sample_bytes, info.st_size) != static_cast<ssize_t>(sample_bytes))
    return -1;
  return static_cast<ssize_t>(bytes);
}

// poll and ppoll alike: a regular file stands for a receiver that has samples
// only while some wait beyond the reader's place, and that hangs up once gone.
template <typename RealPoll>
int FakePoll(struct pollfd* fds, nfds_t count, const RealPoll& real_poll) {
  std::vector<short> asked(count);
  int ready_now = 0;
  std::vector<short> now(count, 0);
  for (nfds_t i = 0; i < count; ++i) {
    asked[i] = fds[i].events;
    if (!Receives() || !IsFakeDevice(fds[i].fd)) continue;
    if (IsGone(fds[i].fd)) {
      now[i] = POLLHUP | POLLERR;
    } else if (IsRegularFile(fds[i].fd)) {
      if (HasSamplesWaiting(fds[i].fd)) now[i] = fds[i].events & POLLIN;
    } else {
      continue;  // a FIFO answers for itself
    }
    fds[i].events = 0;
    if (now[i] != 0) ++ready_now;
  }
  const int result = real_poll(ready_now > 0);
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].events = asked[i];
    if (now[i] != 0) fds[i].revents |= now[i];
  }
  if (result < 0) return result;
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) ready += fds[i].revents != 0 ? 1 : 0;
  return ready;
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

// ThreadSanitizer's own fstat calls these older names, which glibc keeps for
// old programs: the device answers through them too, by the fstat of today.
int __fxstat(int, int fd, struct stat* info) noexcept {
  static const auto next = Next<int (*)(int, struct stat*)>("fstat");
  const int result = next(fd, info);
  AsCharacterDevice(fd, result, info);
  return result;
}

int __fxstat64(int, int fd, struct stat64* info) noexcept {
  static const auto next = Next<int (*)(int, struct stat64*)>("fstat64");
  const int result = next(fd, info);
  AsCharacterDevice(fd, result, info);
  return result;
}

int close(int fd) {
  static const auto next = Next<int (*)(int)>("close");
  SetGone(fd, false);
  return next(fd);
}

int ioctl(int fd, unsigned long request, ...) noexcept {
  std::va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  static const auto next = Next<int (*)(int, unsigned long, void*)>("ioctl");
  if (!IsFakeDevice(fd)) return next(fd, request, argument);
  if (IsGone(fd)) {
    errno = ENODEV;
    return -1;
  }
  return Answer(request, static_cast<std::uint32_t*>(argument));
}

ssize_t read(int fd, void* buffer, size_t bytes) {
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  if (!Receives() || !IsFakeDevice(fd)) return next(fd, buffer, bytes);
  if (IsGone(fd)) {
    errno = ENODEV;
    return -1;
  }
  const bool regular = IsRegularFile(fd);
  const ssize_t got = next(fd, buffer, bytes);
  if (got == 0) {
    const bool waits = regular && (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
    if (!waits) SetGone(fd, true);
    errno = waits ? EAGAIN : ENODEV;
    return -1;
  }
  if (got < 0) return got;
  // Everything before the vanishing mark is delivered, nothing after it.
  const auto* words = static_cast<const unsigned char*>(buffer);
  for (ssize_t at = 0; at + 4 <= got; at += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, words + at, sizeof word);
    if (word != kFakeLircVanish) continue;
    SetGone(fd, true);
    if (at > 0) return at;
    errno = ENODEV;
    return -1;
  }
  return got;
}

ssize_t write(int fd, const void* buffer, size_t bytes) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (RoleOf() == Role::kSend || !IsFakeDevice(fd)) return next(fd, buffer, bytes);
  if ((FeaturesOf() & LIRC_CAN_SEND_PULSE) == 0) {
    errno = EINVAL;
    return -1;
  }
  return Loopback(fd, buffer, bytes);
}

int poll(struct pollfd* fds, nfds_t count, int timeout) {
  static const auto next = Next<int (*)(struct pollfd*, nfds_t, int)>("poll");
  return FakePoll(fds, count,
                  [&](bool at_once) { return next(fds, count, at_once ? 0 : timeout); });
}

int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask) {
  static const auto next =
      Next<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
  const struct timespec zero {};
  return FakePoll(fds, count,
                  [&](bool at_once) { return next(fds, count, at_once ? &zero : timeout, mask); });
}

}  // extern "C"

// Tests look for this to know the library is loaded.
extern "C" int tavik_fake_lirc_present() {
  return 1;
}
