// The receive buffer as the command handlers read it. The serial link owns this
// header; this minimal form only lets the device commands build until it lands.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tavik {

class ReceiveBuffer {
 public:
  ReceiveBuffer() = default;
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  // How many bytes the current command has received.
  [[nodiscard]] int Count() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(bytes_.size());
  }
  // The counted bytes, copied at one moment.
  [[nodiscard]] std::vector<std::uint8_t> Snapshot() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> bytes_;
};

[[nodiscard]] inline ReceiveBuffer& RxBuffer() {
  static ReceiveBuffer buffer;
  return buffer;
}

// How received bytes are rendered in the log: 0 hexadecimal, 2 text.
inline std::atomic<std::uint8_t> DisplayMode = 0;

}  // namespace tavik
