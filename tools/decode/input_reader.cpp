// Input reading through plain descriptors, so a directory or a failing read is
// reported with the system's reason instead of reading as an empty text.
#include "tools/decode/input_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavik::cli {
namespace {

// Far above any capture (a million durations take about 10 MB of text).
constexpr std::size_t kLargestInput = std::size_t{256} << 20;

std::string Unable(const std::string& input, const std::string& reason) {
  return "Unable to read " + input + ": " + reason;
}

std::string ReadAll(int fd, const std::string& input, std::string& content) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return Unable(input, std::strerror(errno));
    }
    if (content.size() + static_cast<std::size_t>(got) > kLargestInput) {
      content.clear();
      return Unable(input, "larger than 256 MiB");
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

InputText ReadInputText(const std::string& input) {
  InputText text;
  if (input == "-") {
    text.error = ReadAll(STDIN_FILENO, "standard input", text.content);
    return text;
  }
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    text.error = Unable(input, std::strerror(errno));
    return text;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    text.error = Unable(input, std::strerror(EISDIR));
  } else {
    text.error = ReadAll(fd, input, text.content);
  }
  ::close(fd);
  return text;
}

std::string CheckRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Unable(path, std::strerror(errno));
  struct stat info {};
  std::string error;
  if (::fstat(fd, &info) != 0) {
    error = Unable(path, std::strerror(errno));
  } else if (S_ISDIR(info.st_mode)) {
    error = Unable(path, std::strerror(EISDIR));
  } else if (!S_ISREG(info.st_mode)) {
    error = Unable(path, "not a regular file");
  }
  ::close(fd);
  return error;
}

}  // namespace tavik::cli
