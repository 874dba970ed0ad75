// How received bytes are written in the log: the display mode the commands set
// and the rendering the receive thread asks for.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace tavik {

inline constexpr std::uint8_t kDisplayHex = 0;
inline constexpr std::uint8_t kDisplayText = 2;

// How received bytes are rendered in the log: 0 hexadecimal, 2 text. Set on the
// window thread, read by the receive thread while it renders.
inline std::atomic<std::uint8_t> DisplayMode{kDisplayHex};

// Sets DisplayMode for one command's transaction and puts the old value back
// when the command ends, however it ends.
class DisplayModeFor {
 public:
  explicit DisplayModeFor(std::uint8_t mode) : saved_(DisplayMode.load()) {
    DisplayMode.store(mode);
  }
  ~DisplayModeFor() { DisplayMode.store(saved_); }
  DisplayModeFor(const DisplayModeFor&) = delete;
  DisplayModeFor& operator=(const DisplayModeFor&) = delete;

 private:
  std::uint8_t saved_;
};

// Appends one byte: mode 0 gives two hexadecimal digits and a blank; mode 2
// gives "<CR>", "<LF>", the printable character, or "0x" and two digits.
void AppendRenderedByte(std::string& text, std::uint8_t byte, std::uint8_t mode);

// Renders a chunk, reading the mode afresh for every byte as it may change
// while a long chunk is rendered.
[[nodiscard]] std::string RenderReceivedBytes(std::span<const std::uint8_t> bytes,
                                              const std::atomic<std::uint8_t>& mode = DisplayMode);

}  // namespace tavik
