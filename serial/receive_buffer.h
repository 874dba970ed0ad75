// The receive buffer shared by the receive thread and the window thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace tavik {

class ReceiveBuffer {
 public:
  static constexpr int kCapacity = 10000;

  ReceiveBuffer() = default;
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  // Window side.
  void Clear();                                              // every byte 0, count 0
  [[nodiscard]] int Count() const;                           // RxCount
  [[nodiscard]] std::vector<std::uint8_t> Snapshot() const;  // the Count() bytes held

  // Receive-thread side. True when `count` more bytes would not fit behind
  // those held.
  [[nodiscard]] bool WouldOverflow(std::size_t count) const;
  // Appends a chunk of at most kCapacity bytes; when it does not fit, the bytes
  // held are dropped from the count and the chunk is stored from index 0. The
  // bytes are in place before the count counts them.
  void Store(std::span<const std::uint8_t> chunk);

 private:
  // Held only for a copy or a clearing, never across I/O or a hand-over.
  mutable std::mutex mutex_;
  std::array<std::uint8_t, kCapacity> bytes_{};
  std::atomic<int> count_{0};
};

// The one program-wide buffer.
ReceiveBuffer& RxBuffer();

}  // namespace tavik
