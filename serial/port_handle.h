// The port handle as the program keeps it: no handle, the invalid handle of a
// failed opening, or an open device with the line settings it had when opened.
#pragma once

#include <termios.h>

#include <optional>

namespace tavik {

class PortHandle {
 public:
  // No handle: the state at start and after a close.
  constexpr PortHandle() = default;
  [[nodiscard]] static constexpr PortHandle Invalid() { return PortHandle(kInvalid); }
  [[nodiscard]] static constexpr PortHandle FromDescriptor(int descriptor) {
    return PortHandle(descriptor);
  }
  // An opened device that puts back `line_at_open` when it is closed.
  [[nodiscard]] static PortHandle Opened(int descriptor, const termios& line_at_open) {
    PortHandle opened(descriptor);
    opened.line_at_open_ = line_at_open;
    return opened;
  }

  [[nodiscard]] constexpr bool IsNone() const { return value_ == kNone; }
  [[nodiscard]] constexpr bool IsInvalid() const { return value_ == kInvalid; }
  // The platform descriptor, or -1 for no handle and the invalid handle.
  [[nodiscard]] constexpr int Descriptor() const { return value_ >= 0 ? value_ : -1; }

  // The line settings found at the opening, kept with the handle so that the
  // one who closes it can put them back; none for a handle made otherwise.
  [[nodiscard]] const std::optional<termios>& LineAtOpen() const { return line_at_open_; }

  // The same device: the settings kept with a handle do not make it another.
  friend constexpr bool operator==(const PortHandle& a, const PortHandle& b) {
    return a.value_ == b.value_;
  }

 private:
  // Descriptor 0 is a real one, so neither special value may be 0.
  static constexpr int kNone = -2;
  static constexpr int kInvalid = -1;
  constexpr explicit PortHandle(int value) : value_(value) {}
  int value_ = kNone;
  std::optional<termios> line_at_open_;
};

}  // namespace tavik
