// Temporary file, flush, rename.
#include "base/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavik {

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  const auto fail = [&](int code) {
    if (error) *error = std::strerror(code);
    return false;
  };
  // The temporary file must sit on the same file system for the rename to be atomic.
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string temp = folder + ".tavik-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail(errno);

  const char* data = content.data();
  std::size_t left = content.size();
  int code = 0;
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      code = errno;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  // Keep the permissions an existing file had; a new one gets the usual 0644.
  if (code == 0) {
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) code = errno;
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && std::rename(temp.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) {
    ::unlink(temp.c_str());
    return fail(code);
  }
  return true;
}

}  // namespace tavik
