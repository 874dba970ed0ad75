// Standard output through a buffer of our own that checks every write, the
// last flush and the close, so a full disk or a file size limit is reported
// instead of leaving a cut-off output behind an exit status of 0.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace tavik::cli {

class CheckedOutput : public std::streambuf {
 public:
  // `buffer_size` bytes are gathered before a write; 0 writes at every sync.
  CheckedOutput(int fd, std::size_t buffer_size);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes what is left and closes the descriptor. Returns the reason of the
  // first failure in the system's words, or empty when all was written. After
  // a failure the rest of the output is dropped.
  [[nodiscard]] std::string Close();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  void Write(const char* data, std::size_t size);
  void Drain();

  int fd_;
  std::vector<char> buffer_;
  std::string error_;
};

}  // namespace tavik::cli
