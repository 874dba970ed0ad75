// Makes every file write beyond a few kilobytes fail while it lives: the one
// write failure that binds root too, for tests of "a failed save keeps the old file".
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tavik::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes = 4096) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Without this, crossing the limit would end the process.
    saved_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, saved_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = nullptr;
};

}  // namespace tavik::testing
