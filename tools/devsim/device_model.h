// What the simulated device answers to each command frame, and the state the
// commands set. Every reply is built here, one method per command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::devsim {

class DeviceModel {
 public:
  static constexpr std::size_t kFrameLength = 10;

  // The reply to one 10-byte frame; nothing for a command the device does not know.
  [[nodiscard]] std::optional<std::string> Reply(const std::string& frame);

  [[nodiscard]] std::uint8_t FreqCode() const { return freq_code_; }
  [[nodiscard]] std::uint8_t ModeFlags() const { return mode_flags_; }

  // One method per command code.
  [[nodiscard]] std::string Echo(const std::string& frame) const;           // 00: frame + 2 bytes
  [[nodiscard]] std::string Info() const;                                   // 01: 34-byte text
  [[nodiscard]] std::string SetFrequencyAndMode(const std::string& frame);  // 02
  [[nodiscard]] std::string Status() const;                                 // 03: 47 bytes
  [[nodiscard]] std::string LoadIrCode(const std::string& frame);           // 04
  [[nodiscard]] std::string SendIrCode(const std::string& frame);           // 05
  [[nodiscard]] std::string Reset();                                        // 06
  [[nodiscard]] std::string SendEpromIrCode() const;                        // 09
  [[nodiscard]] std::string Temperature() const;                            // 0A: 12 bytes
  [[nodiscard]] std::string SetConfiguration(const std::string& frame);     // 0B
  [[nodiscard]] std::string RomData() const;                                // 0C: 12 bytes
  [[nodiscard]] std::string SendFlashIrCode() const;                        // 0D

 private:
  static constexpr std::uint8_t kInitialFreqCode = 0x10;  // 38 kHz
  std::uint8_t freq_code_ = kInitialFreqCode;
  std::uint8_t mode_flags_ = 0;
  std::string ir_code_;  // the last code loaded with 04
  std::uint8_t configuration_ = 0x7F;
};

}  // namespace tavik::devsim
