// The simulated device's replies.
#include "tools/devsim/device_model.h"

namespace tavik::devsim {
namespace {

// The two-byte acknowledgement: the command code and "K".
std::string Ack(std::uint8_t code) {
  return {static_cast<char>(code), 'K'};
}

}  // namespace

std::optional<std::string> DeviceModel::Reply(const std::string& frame) {
  if (frame.size() != kFrameLength) return std::nullopt;
  switch (static_cast<std::uint8_t>(frame[0])) {
    case 0x00:
      return Echo(frame);
    case 0x01:
      return Info();
    case 0x02:
      return SetFrequencyAndMode(frame);
    case 0x03:
      return Status();
    case 0x04:
      return LoadIrCode(frame);
    case 0x05:
      return SendIrCode(frame);
    case 0x06:
      return Reset();
    case 0x09:
      return SendEpromIrCode();
    case 0x0A:
      return Temperature();
    case 0x0B:
      return SetConfiguration(frame);
    case 0x0C:
      return RomData();
    case 0x0D:
      return SendFlashIrCode();
    default:
      return std::nullopt;
  }
}

std::string DeviceModel::Echo(const std::string& frame) const {
  return frame + "OK";
}

std::string DeviceModel::Info() const {
  std::string text = "Tavik IR interface sim fw 1.0";
  text.resize(32, ' ');
  return text + "\r\n";
}

std::string DeviceModel::SetFrequencyAndMode(const std::string& frame) {
  freq_code_ = static_cast<std::uint8_t>(frame[1]);
  mode_flags_ = static_cast<std::uint8_t>(frame[2]);
  return Ack(0x02);
}

std::string DeviceModel::Status() const {
  // Placeholder report of the right length: code, frequency code, mode flags.
  std::string report(47, '\0');
  report[0] = 0x03;
  report[1] = static_cast<char>(freq_code_);
  report[2] = static_cast<char>(mode_flags_);
  return report;
}

std::string DeviceModel::LoadIrCode(const std::string& frame) {
  ir_code_ = frame.substr(1);
  return Ack(0x04);
}

std::string DeviceModel::SendIrCode(const std::string& /*frame*/) {
  return Ack(0x05);
}

std::string DeviceModel::Reset() {
  *this = DeviceModel();
  return Ack(0x06);
}

std::string DeviceModel::SendEpromIrCode() const {
  return Ack(0x09);
}

std::string DeviceModel::Temperature() const {
  // Placeholder scratchpad of the right length.
  std::string scratchpad(12, '\0');
  scratchpad[0] = 0x0A;
  return scratchpad;
}

std::string DeviceModel::SetConfiguration(const std::string& frame) {
  configuration_ = static_cast<std::uint8_t>(frame[3]);
  return Ack(0x0B);
}

std::string DeviceModel::RomData() const {
  // Placeholder ROM reply of the right length.
  std::string rom(12, '\0');
  rom[0] = 0x0C;
  return rom;
}

std::string DeviceModel::SendFlashIrCode() const {
  return Ack(0x0D);
}

}  // namespace tavik::devsim
