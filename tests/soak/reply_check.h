// What the log must show after a device command that ran without any fault:
// the reply lines of the simulated device's model and the lines decoded from
// them. A reply shown or decoded by the wrong command fails here.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavik::soak {

// The simulated device's state that its replies depend on.
struct DeviceState {
  std::uint8_t freq_code = 0;
  std::uint8_t mode_flags = 0;
  std::array<std::uint8_t, 3> thermometer{};  // TH, TL, configuration byte
  std::int16_t temperature = 0;               // in 1/16 degree
};

// The "R: " lines as the receive thread renders `bytes`: hexadecimal, or text
// (DisplayMode 2) for "Info".
[[nodiscard]] QString HexRendering(const std::string& bytes);
[[nodiscard]] QString TextRendering(const std::string& bytes);

// "Temperature: -10.13 °C" for a reading in 1/16 degree, worked out on its own
// rather than by the program's code.
[[nodiscard]] QString ExpectedTemperatureLine(std::int16_t sixteenths);

// The problems in `lines` (the log lines of one command, oldest first) for a
// command whose frames reached the device as `frames` while it was in `state`;
// empty when everything matched.
[[nodiscard]] std::vector<std::string> CheckCleanCommand(const std::vector<std::string>& frames,
                                                         const QStringList& lines,
                                                         const DeviceState& state);

}  // namespace tavik::soak
