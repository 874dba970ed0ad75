// The port handle as the program keeps it: no handle, the invalid handle of a
// failed opening, or an open device.
#pragma once

namespace tavik {

class PortHandle {
 public:
  // No handle: the state at start and after a close.
  constexpr PortHandle() = default;
  [[nodiscard]] static constexpr PortHandle Invalid() { return PortHandle(kInvalid); }
  [[nodiscard]] static constexpr PortHandle FromDescriptor(int descriptor) {
    return PortHandle(descriptor);
  }

  [[nodiscard]] constexpr bool IsNone() const { return value_ == kNone; }
  [[nodiscard]] constexpr bool IsInvalid() const { return value_ == kInvalid; }
  // The platform descriptor, or -1 for no handle and the invalid handle.
  [[nodiscard]] constexpr int Descriptor() const { return value_ >= 0 ? value_ : -1; }

  friend constexpr bool operator==(PortHandle, PortHandle) = default;

 private:
  // Descriptor 0 is a real one, so neither special value may be 0.
  static constexpr int kNone = -2;
  static constexpr int kInvalid = -1;
  constexpr explicit PortHandle(int value) : value_(value) {}
  int value_ = kNone;
};

}  // namespace tavik
