// Writing standard output with every failure kept for the end.
#include "tools/decode/checked_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/regular_file.h"

namespace tavik::cli {

CheckedOutput::CheckedOutput(int fd, std::size_t buffer_size) : fd_(fd), buffer_(buffer_size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void CheckedOutput::Write(const char* data, std::size_t size) {
  if (!error_.empty() || size == 0) return;
  error_ = WriteDescriptor(fd_, std::string_view(data, size));
}

void CheckedOutput::Drain() {
  Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  Drain();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  if (buffer_.empty()) {
    Write(&byte, 1);
  } else {
    *pptr() = byte;
    pbump(1);
  }
  return c;
}

// A text longer than the buffer goes out in one write of its own, not copied.
std::streamsize CheckedOutput::xsputn(const char* data, std::streamsize size) {
  const auto length = static_cast<std::size_t>(size);
  if (length <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(size));
    return size;
  }
  Drain();
  if (length < buffer_.size()) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(size));
  } else {
    Write(data, length);
  }
  return size;
}

int CheckedOutput::sync() {
  Drain();
  return 0;
}

std::string CheckedOutput::Close() {
  Drain();
  if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
  return error_;
}

}  // namespace tavik::cli
