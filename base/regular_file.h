// Whole-file reading and replacing, for regular files only: a FIFO, a device
// or a directory is never opened for reading nor replaced, so neither can block
// or feed a reader without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A settings or timing file is small; anything larger is refused rather than
// read into memory (a read needs about two to three times the file's size).
inline constexpr std::size_t kLargestTextFile = std::size_t{256} << 20;

struct [[nodiscard]] FileText {
  std::string text;
  std::string error;     // why it was not read, in the system's words; empty when read
  bool missing = false;  // no file of that name (`error` says so too)
};

// The whole file when it is a regular file of at most kLargestTextFile bytes.
[[nodiscard]] FileText ReadRegularFile(const std::string& path);

// Everything an open descriptor gives until its end (standard input, a pipe),
// refused beyond kLargestTextFile bytes, as a pipe can feed without end.
[[nodiscard]] FileText ReadDescriptor(int fd);

// Writes all of `text` to an open descriptor, a short write followed by the
// rest. Returns the reason in the system's words on failure, else empty.
[[nodiscard]] std::string WriteDescriptor(int fd, std::string_view text);

// Replaces a regular file's content in one step: a temporary file beside it is
// written, flushed to disk and renamed over it, so a failure leaves the old file
// as it was and no partial file behind. A symlink is followed and its target
// replaced; a path that names nothing yet becomes a new file, with 0666 less
// the umask; a replaced file keeps its mode. Anything that is not a regular
// file, or a file the user may not write, is refused. Returns the reason on
// failure, else empty.
[[nodiscard]] std::string ReplaceRegularFile(const std::string& path, std::string_view text);

// ReplaceRegularFile for a content written in pieces, so that it never needs to
// be held whole: Begin checks the path and creates the temporary file, Write
// appends, Commit puts the file in place. Until Commit succeeds the old file
// stays as it was; a replacement destroyed without it removes its temporary file.
class RegularFileReplacement {
 public:
  RegularFileReplacement() = default;
  RegularFileReplacement(const RegularFileReplacement&) = delete;
  RegularFileReplacement& operator=(const RegularFileReplacement&) = delete;
  ~RegularFileReplacement();

  // Each returns the reason on failure, else empty.
  [[nodiscard]] std::string Begin(const std::string& path);
  [[nodiscard]] std::string Write(std::string_view text);
  [[nodiscard]] std::string Commit();
  // Removes the temporary file; the old file stays as it was.
  void Abandon();

 private:
  std::string target_;
  std::string folder_;
  std::string temp_;
  struct Old {
    bool exists = false;
    unsigned mode = 0;
    unsigned uid = 0;
    unsigned gid = 0;
  } old_;
  int fd_ = -1;
};

}  // namespace tavik
