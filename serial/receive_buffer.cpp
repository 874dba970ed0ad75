// The receive buffer.
#include "serial/receive_buffer.h"

#include <algorithm>

namespace tavik {

void ReceiveBuffer::Clear() {
  const std::lock_guard lock(mutex_);
  bytes_.fill(0);
  count_.store(0);
}

int ReceiveBuffer::Count() const {
  return count_.load();
}

std::vector<std::uint8_t> ReceiveBuffer::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return {bytes_.begin(), bytes_.begin() + count_.load()};
}

bool ReceiveBuffer::WouldOverflow(std::size_t count) const {
  return static_cast<std::size_t>(count_.load()) + count > kCapacity;
}

void ReceiveBuffer::Store(std::span<const std::uint8_t> chunk) {
  const std::size_t size = std::min<std::size_t>(chunk.size(), kCapacity);
  const std::lock_guard lock(mutex_);
  // Decided under the lock, so a clearing between the check and the copy can
  // never push an index past the end.
  std::size_t start = static_cast<std::size_t>(count_.load());
  if (start + size > kCapacity) start = 0;
  std::copy_n(chunk.begin(), size, bytes_.begin() + static_cast<std::ptrdiff_t>(start));
  count_.store(static_cast<int>(start + size));
}

ReceiveBuffer& RxBuffer() {
  static ReceiveBuffer buffer;
  return buffer;
}

}  // namespace tavik
