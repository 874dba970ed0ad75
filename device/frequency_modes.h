// Carrier frequency codes and the operating-mode rules, apart from any window:
// which check marks a choice leaves, which mode flags it sends, and the frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device/command_table.h"

namespace tavik {

// One bit per carrier frequency; the order is the "Set frequency" submenu's.
struct FrequencyChoice {
  std::uint8_t code;
  std::string_view caption;
  int khz;
};
inline constexpr std::array<FrequencyChoice, 7> kFrequencies = {{
    {0x01, "30kHz", 30},
    {0x02, "33kHz", 33},
    {0x04, "36kHz", 36},
    {0x08, "37kHz", 37},
    {0x10, "38kHz", 38},
    {0x20, "40kHz", 40},
    {0x40, "56kHz", 56},
}};

// Position in kFrequencies; none for 0, 80 or several bits at once.
[[nodiscard]] std::optional<std::size_t> FrequencyIndex(std::uint8_t code);

// The carrier of a frequency code in kHz; 38, the device's own start value,
// when the code names none.
[[nodiscard]] int CarrierKhz(std::uint8_t code);

// The mode flag bits, in the program's copy and in a status report alike.
inline constexpr std::uint8_t kRepeaterTsopBit = 0x02;
inline constexpr std::uint8_t kDetectIrCodeBits = 0x0C;
inline constexpr std::uint8_t kDetectFrequencyBit = 0x40;
inline constexpr std::uint8_t kRepeaterIrdaBit = 0x80;

// The four mode check marks in menu order.
struct ModeChecks {
  bool detect_frequency = false;
  bool detect_ir_code = false;
  bool repeater_tsop = false;
  bool repeater_irda = false;
  friend bool operator==(const ModeChecks&, const ModeChecks&) = default;
};

// Either of the two IR-code bits alone checks its item.
[[nodiscard]] ModeChecks ModeChecksFromFlags(std::uint8_t flags);

// What the frequency menu shows for a code and a mode flag byte.
struct FrequencyMenu {
  std::optional<std::size_t> checked;  // index into kFrequencies
  std::string name;                    // the checked item's caption, or empty
  std::string panel_text;              // " " + name + " "
  ModeChecks modes;
};
[[nodiscard]] FrequencyMenu FrequencyMenuFor(std::uint8_t code, std::uint8_t flags);

enum class ModeItem { kDetectFrequency, kDetectIrCode, kRepeaterTsop, kRepeaterIrda };

struct ModeState {
  ModeChecks checks;
  std::uint8_t flags = 0;
  friend bool operator==(const ModeState&, const ModeState&) = default;
};

// A click on a mode item: its check mark flips, and the new state decides the
// other marks and the flags to send. `current` is the marks before the click.
[[nodiscard]] ModeState SwitchModeItem(ModeItem item, ModeChecks current, std::uint8_t flags);

// Command 02: frequency code and mode flags together.
[[nodiscard]] std::string FrequencyModeFrame(std::uint8_t freq_code, std::uint8_t mode_flags);

}  // namespace tavik
