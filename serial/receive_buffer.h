// The receive buffer: the bytes received since the last clearing, up to 10000.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tavik {

class ReceiveBuffer {
 public:
  static constexpr int kCapacity = 10000;

  ReceiveBuffer() = default;
  ReceiveBuffer(const ReceiveBuffer&) = delete;
  ReceiveBuffer& operator=(const ReceiveBuffer&) = delete;

  void Clear();  // every byte 0, count 0
  [[nodiscard]] int Count() const { return count_; }
  [[nodiscard]] std::vector<std::uint8_t> Snapshot() const;  // the Count() bytes held

  // True when `count` more bytes would not fit behind those held.
  [[nodiscard]] bool WouldOverflow(std::size_t count) const;
  // Appends a chunk of at most kCapacity bytes; when it does not fit, the bytes
  // held are dropped from the count and the chunk is stored from index 0.
  void Store(std::span<const std::uint8_t> chunk);

 private:
  std::array<std::uint8_t, kCapacity> bytes_{};
  int count_ = 0;
};

}  // namespace tavik
