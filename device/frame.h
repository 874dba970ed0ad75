// Command frames as they go on the wire and into the status bar.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "device/command_table.h"

namespace tavik {

inline constexpr std::size_t kFrameLength = 10;

// A command frame: the command's code, then its parameter bytes.
[[nodiscard]] std::string CommandFrame(CommandCode code,
                                       std::initializer_list<std::uint8_t> parameters = {});

// Zero bytes appended up to 10; a longer frame is returned unchanged.
[[nodiscard]] std::string PadFrame(std::string frame);

// "0x", two upper-case digits and a blank for every byte.
[[nodiscard]] std::string FrameDump(std::string_view frame);

}  // namespace tavik
