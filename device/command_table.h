// The device's whole command vocabulary: every command code the program sends,
// the number of reply bytes its transaction waits for, and the menu caption it
// serves. The program and the device simulator both read it from here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tavik {

// Codes 07 and 08 are never sent.
enum class CommandCode : std::uint8_t {
  kEcho = 0x00,
  kInfo = 0x01,
  kFrequencyMode = 0x02,
  kStatus = 0x03,
  kLoadIrCode = 0x04,
  kSendIrCode = 0x05,
  kReset = 0x06,
  kSendEpromIrCode = 0x09,
  kTemperature = 0x0A,
  kSetConfiguration = 0x0B,
  kRomData = 0x0C,
  kSendFlashIrCode = 0x0D,
};

struct DeviceCommand {
  CommandCode code;
  std::uint8_t reply_length;
  std::string_view caption;  // the menu item (or submenu) that sends it
};

inline constexpr std::array<DeviceCommand, 12> kDeviceCommands = {{
    {CommandCode::kEcho, 12, "Echo"},
    {CommandCode::kInfo, 34, "Info"},
    {CommandCode::kFrequencyMode, 2, "Set frequency"},
    {CommandCode::kStatus, 47, "Get status"},
    {CommandCode::kLoadIrCode, 2, "Send IR code"},
    {CommandCode::kSendIrCode, 2, "Send IR code"},
    {CommandCode::kReset, 2, "Reset"},
    {CommandCode::kSendEpromIrCode, 2, "Send Eprom IR code"},
    {CommandCode::kTemperature, 12, "Get temperature"},
    {CommandCode::kSetConfiguration, 2, "Set Configuration"},
    {CommandCode::kRomData, 12, "Get ROM data"},
    {CommandCode::kSendFlashIrCode, 2, "Send Flash IR code"},
}};

// The table's entry for a code byte; nullptr for a code the device does not know.
[[nodiscard]] constexpr const DeviceCommand* FindCommand(std::uint8_t code) {
  for (const DeviceCommand& command : kDeviceCommands) {
    if (static_cast<std::uint8_t>(command.code) == code) return &command;
  }
  return nullptr;
}

[[nodiscard]] constexpr std::uint8_t ReplyLength(CommandCode code) {
  return FindCommand(static_cast<std::uint8_t>(code))->reply_length;
}

}  // namespace tavik
