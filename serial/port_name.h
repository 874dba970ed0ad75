// From the port name of the settings file to the device to open.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// "\\.\COMn" and "COMn" (any case, n from 1) name the n-th serial port,
// /dev/ttyS(n-1); any other name is a device path, used exactly as written.
[[nodiscard]] std::string DevicePathForPortName(std::string_view name);

}  // namespace tavik
