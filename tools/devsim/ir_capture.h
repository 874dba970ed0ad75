// The infrared code the simulated device "captures" in its IR-code mode, as the
// timer counts it reports for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decode/timer_data.h"

namespace tavik::devsim {

// The device's capture timer: one count lasts this long, the period the
// program assumes unless told otherwise.
inline constexpr double kCaptureTimerSeconds = kDefaultTimerPeriod;

// The code a remote "sends" to the simulator: address 00/FF, command 12/ED.
inline constexpr std::array<std::uint8_t, 4> kCapturedCodeBytes = {0x00, 0xFF, 0x12, 0xED};

// Mark and space counts of a frame with a 9 ms / 4.5 ms leader, 0.56 ms marks,
// 0.56 ms spaces for a 0 and 1.69 ms for a 1 (each byte from its top bit down),
// and a closing 0.56 ms mark.
[[nodiscard]] std::vector<std::uint16_t> PulseTrainCounts(std::span<const std::uint8_t> bytes);

// Two bytes per count, high byte first, as the device writes them to the line.
[[nodiscard]] std::string CountsOnTheWire(std::span<const std::uint16_t> counts);

// kCapturedCodeBytes as it goes out on the line.
[[nodiscard]] std::string CapturedIrCode();

}  // namespace tavik::devsim
