// The receive buffer.
#include "serial/receive_buffer.h"

#include <algorithm>

namespace tavik {

void ReceiveBuffer::Clear() {
  bytes_.fill(0);
  count_ = 0;
}

std::vector<std::uint8_t> ReceiveBuffer::Snapshot() const {
  return {bytes_.begin(), bytes_.begin() + count_};
}

bool ReceiveBuffer::WouldOverflow(std::size_t count) const {
  return static_cast<std::size_t>(count_) + count > kCapacity;
}

void ReceiveBuffer::Store(std::span<const std::uint8_t> chunk) {
  const std::size_t size = std::min<std::size_t>(chunk.size(), kCapacity);
  std::size_t start = static_cast<std::size_t>(count_);
  if (start + size > kCapacity) start = 0;
  std::copy_n(chunk.begin(), size, bytes_.begin() + static_cast<std::ptrdiff_t>(start));
  count_ = static_cast<int>(start + size);
}

}  // namespace tavik
