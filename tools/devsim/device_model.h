// What the simulated device answers to each command frame, and the state the
// commands set. Every reply is built here, one method per command.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavik::devsim {

// Faults of the thermometer that tests switch on.
struct ThermometerFaults {
  bool wrong_crc = false;   // scratchpad and ROM code carry a CRC one off
  bool read_error = false;  // the scratchpad's read-error flag (byte 9) is set
};

class DeviceModel {
 public:
  // The reply to one 10-byte frame; nothing for a command the device does not know.
  [[nodiscard]] std::optional<std::string> Reply(const std::string& frame);

  [[nodiscard]] std::uint8_t FreqCode() const { return freq_code_; }
  [[nodiscard]] std::uint8_t ModeFlags() const { return mode_flags_; }
  // In "Dectect IR code" mode the device reports the codes it captures.
  [[nodiscard]] bool CapturingIrCodes() const;

  // The thermometer: the reading in 1/16 degree, the bytes "Set Configuration" writes.
  void SetTemperature(std::int16_t sixteenths) { temperature_ = sixteenths; }
  void SetThermometerFaults(const ThermometerFaults& faults) { faults_ = faults; }
  [[nodiscard]] std::uint8_t UserTh() const { return user_th_; }
  [[nodiscard]] std::uint8_t UserTl() const { return user_tl_; }
  [[nodiscard]] std::uint8_t Configuration() const { return configuration_; }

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

  // The sensor keeps its state through a reset of the device.
  std::int16_t temperature_ = 0x0152;  // 21.125 degrees
  std::uint8_t user_th_ = 75;
  std::uint8_t user_tl_ = 70;
  std::uint8_t configuration_ = 0x5F;
  ThermometerFaults faults_;
  static constexpr std::array<std::uint8_t, 7> kRomCode = {0x28, 0xA2, 0x19, 0x4C,
                                                           0x05, 0x00, 0x00};
};

}  // namespace tavik::devsim
