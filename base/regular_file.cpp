// Reading and replacing regular files through plain descriptors, looking at
// what a name stands for before opening it.
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

namespace tavik {
namespace {

// As many links as the kernel itself follows in one path.
constexpr int kMostSymlinks = 40;
// Random names for a temporary file; a clash this many times over is no chance.
constexpr int kMostNameAttempts = 100;

std::string SystemText(int code) {
  return std::strerror(code);
}

// Empty for a regular file, else why it is not one.
std::string NotRegularReason(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return SystemText(EISDIR);
  return "not a regular file";
}

// Up to and including the last "/", or empty for a name in the current folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symlinks ends; `path` itself when it is no symlink.
std::string FollowSymlinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    if (hops == kMostSymlinks) return SystemText(ELOOP);
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return SystemText(errno);
    // A link that grew between the two looks is read again.
    if (static_cast<std::size_t>(length) == link.size()) {
      --hops;
      continue;
    }
    link.resize(static_cast<std::size_t>(length));
    target = (!link.empty() && link.front() == '/') ? link : FolderOf(target) + link;
  }
}

// Reads to the end of `fd` into `text`, which holds the size the file said it
// had plus one byte, so a file that keeps its size never needs to grow it.
std::string ReadToEnd(int fd, std::string& text) {
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > kLargestTextFile) return SystemText(EFBIG);
      text.resize(std::min(kLargestTextFile + 1, std::max<std::size_t>(4096, text.size() * 2)));
    }
    const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return SystemText(errno);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text.resize(used);
  return {};
}

// Empty when the user may write the existing regular file `path`, else why not.
// The rename that replaces a file asks only for the folder's permission, so
// the file's own is tried by opening it for writing (nothing is written): the
// kernel judges mode, ACLs, read-only mounts and immutable files as for any
// write. Non-blocking, so a FIFO swapped in meanwhile cannot hold us.
std::string WritableReason(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return SystemText(errno);
  std::string why = ::fstat(fd, &info) != 0 ? SystemText(errno) : NotRegularReason(info);
  ::close(fd);
  return why;
}

// Creates a file of a name nobody uses in `folder`, with `mode` less the
// umask, and returns its descriptor (or -1 with errno set) and its name.
int CreateBeside(const std::string& folder, mode_t mode, std::string& name) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
    name = folder + ".tavik-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The new name of a renamed file lasts only once its folder is on disk too;
// a folder that cannot be flushed still holds the file, so this is best effort.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

FileText ReadRegularFile(const std::string& path) {
  FileText file;
  const auto fail = [&](std::string reason) {
    file.text.clear();
    file.error = std::move(reason);
    return file;
  };
  // Looked at before opening: opening a FIFO waits for a writer, and opening a
  // device can act on it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    file.missing = errno == ENOENT;
    return fail(SystemText(errno));
  }
  if (std::string why = NotRegularReason(info); !why.empty()) return fail(std::move(why));

  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    file.missing = errno == ENOENT;
    return fail(SystemText(errno));
  }
  // The name may stand for something else by now.
  std::string error;
  if (::fstat(fd, &info) != 0) {
    error = SystemText(errno);
  } else if (error = NotRegularReason(info); error.empty()) {
    if (static_cast<std::size_t>(info.st_size) > kLargestTextFile) {
      error = SystemText(EFBIG);
    } else {
      file.text.resize(static_cast<std::size_t>(info.st_size) + 1);
      error = ReadToEnd(fd, file.text);
    }
  }
  ::close(fd);
  if (!error.empty()) return fail(std::move(error));
  return file;
}

FileText ReadDescriptor(int fd) {
  FileText file;
  // A regular file behind the descriptor is read in one go into a buffer of its size.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    if (static_cast<std::size_t>(info.st_size) > kLargestTextFile) {
      file.error = SystemText(EFBIG);
      return file;
    }
    file.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  }
  if (std::string error = ReadToEnd(fd, file.text); !error.empty()) {
    file.text.clear();
    file.error = std::move(error);
  }
  return file;
}

std::string WriteDescriptor(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return SystemText(errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return {};
}

std::string ReplaceRegularFile(const std::string& path, std::string_view text) {
  RegularFileReplacement file;
  if (std::string why = file.Begin(path); !why.empty()) return why;
  if (std::string why = file.Write(text); !why.empty()) return why;
  return file.Commit();
}

RegularFileReplacement::~RegularFileReplacement() {
  Abandon();
}

std::string RegularFileReplacement::Begin(const std::string& path) {
  Abandon();
  if (std::string why = FollowSymlinks(path, target_); !why.empty()) return why;
  struct stat old {};
  const bool exists = ::lstat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return SystemText(errno);
  if (exists) {
    if (std::string why = NotRegularReason(old); !why.empty()) return why;
    if (std::string why = WritableReason(target_, old); !why.empty()) return why;
  }
  old_ = Old{exists, static_cast<unsigned>(old.st_mode & 07777), old.st_uid, old.st_gid};

  folder_ = FolderOf(target_);
  // Private while it is written when it replaces a file (whose mode it takes
  // below); a new file is created as any program's new file is, so the umask
  // and the folder's default ACL apply.
  fd_ = CreateBeside(folder_, exists ? 0600 : 0666, temp_);
  if (fd_ < 0) return SystemText(errno);
  return {};
}

std::string RegularFileReplacement::Write(std::string_view text) {
  if (fd_ < 0) return SystemText(EBADF);
  return WriteDescriptor(fd_, text);
}

std::string RegularFileReplacement::Commit() {
  if (fd_ < 0) return SystemText(EBADF);
  std::string error;
  if (::fsync(fd_) != 0) error = SystemText(errno);
  // The new file keeps the permissions of the old one, and its owner where we
  // may set that (as root, or a group of our own).
  if (error.empty() && old_.exists && ::fchmod(fd_, old_.mode) != 0) error = SystemText(errno);
  if (error.empty() && old_.exists) (void)::fchown(fd_, old_.uid, old_.gid);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && error.empty()) error = SystemText(errno);
  if (error.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0) error = SystemText(errno);
  if (!error.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return error;
  }
  temp_.clear();
  FlushFolder(folder_);
  return {};
}

void RegularFileReplacement::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace tavik
