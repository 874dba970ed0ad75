// The key names of the Linux input layer (KEY_POWER, BTN_LEFT...), as the
// kernel's linux/input-event-codes.h defines them with a number; the build
// takes the list from that header.
#pragma once

#include <span>
#include <string_view>

namespace tavik {

// In ascending byte order.
[[nodiscard]] std::span<const std::string_view> LinuxKeyNames();

}  // namespace tavik
