// The simulated device's replies.
#include "tools/devsim/device_model.h"

#include "device/command_table.h"
#include "device/crc8.h"
#include "device/frame.h"
#include "device/frequency_modes.h"

namespace tavik::devsim {
namespace {

constexpr std::size_t kStatusLength = ReplyLength(CommandCode::kStatus);
constexpr std::size_t kPeriodCounts = 20;
constexpr std::size_t kThermometerLength = ReplyLength(CommandCode::kTemperature);
constexpr std::uint8_t kPortB = 0x2D;
constexpr std::uint8_t kPortD = 0x63;
// The frequency counter runs at the crystal's 11.0592 MHz.
constexpr std::uint32_t kCounterHz = 11059200;

// The measurement wobbles by a count either way, always the same way so tests can rely on it.
constexpr std::array<int, 4> kJitter = {0, 1, 0, -1};

// The two-byte acknowledgement: the command code and "K".
std::string Ack(CommandCode code) {
  static_assert(ReplyLength(CommandCode::kReset) == 2);
  return {static_cast<char>(code), 'K'};
}

// Counts of one carrier period; 0 when the code names no single carrier.
std::uint16_t PeriodCount(std::uint8_t freq_code, std::size_t measurement) {
  for (const FrequencyChoice& carrier : kFrequencies) {
    if (carrier.code != freq_code) continue;
    const auto hz = static_cast<std::uint32_t>(carrier.khz) * 1000;
    const auto nominal = static_cast<int>((kCounterHz + hz / 2) / hz);
    return static_cast<std::uint16_t>(nominal + kJitter[measurement % kJitter.size()]);
  }
  return 0;
}

char Byte(unsigned value) {
  return static_cast<char>(value & 0xFF);
}

}  // namespace

bool DeviceModel::CapturingIrCodes() const {
  return (mode_flags_ & kDetectIrCodeBits) != 0;
}

std::optional<std::string> DeviceModel::Reply(const std::string& frame) {
  if (frame.size() != kFrameLength) return std::nullopt;
  switch (static_cast<CommandCode>(frame[0])) {
    case CommandCode::kEcho:
      return Echo(frame);
    case CommandCode::kInfo:
      return Info();
    case CommandCode::kFrequencyMode:
      return SetFrequencyAndMode(frame);
    case CommandCode::kStatus:
      return Status();
    case CommandCode::kLoadIrCode:
      return LoadIrCode(frame);
    case CommandCode::kSendIrCode:
      return SendIrCode(frame);
    case CommandCode::kReset:
      return Reset();
    case CommandCode::kSendEpromIrCode:
      return SendEpromIrCode();
    case CommandCode::kTemperature:
      return Temperature();
    case CommandCode::kSetConfiguration:
      return SetConfiguration(frame);
    case CommandCode::kRomData:
      return RomData();
    case CommandCode::kSendFlashIrCode:
      return SendFlashIrCode();
  }
  return std::nullopt;
}

std::string DeviceModel::Echo(const std::string& frame) const {
  return frame + "OK";
}

std::string DeviceModel::Info() const {
  std::string text = "Tavik IR interface sim fw 1.0";
  text.resize(ReplyLength(CommandCode::kInfo) - 2, ' ');
  return text + "\r\n";
}

std::string DeviceModel::SetFrequencyAndMode(const std::string& frame) {
  freq_code_ = static_cast<std::uint8_t>(frame[1]);
  mode_flags_ = static_cast<std::uint8_t>(frame[2]);
  return Ack(CommandCode::kFrequencyMode);
}

std::string DeviceModel::Status() const {
  std::string report(kStatusLength, '\0');
  report[0] = static_cast<char>(CommandCode::kStatus);
  report[1] = Byte(kPortB);
  report[2] = Byte(kPortD);
  report[3] = Byte(freq_code_);
  report[4] = Byte(mode_flags_);
  for (std::size_t i = 0; i < kPeriodCounts; ++i) {
    const std::uint16_t count = PeriodCount(freq_code_, i);
    report[5 + 2 * i] = Byte(count >> 8);
    report[6 + 2 * i] = Byte(count);
  }
  return report;
}

std::string DeviceModel::LoadIrCode(const std::string& frame) {
  ir_code_ = frame.substr(1);
  return Ack(CommandCode::kLoadIrCode);
}

std::string DeviceModel::SendIrCode(const std::string& /*frame*/) {
  return Ack(CommandCode::kSendIrCode);
}

std::string DeviceModel::Reset() {
  freq_code_ = kInitialFreqCode;
  mode_flags_ = 0;
  ir_code_.clear();
  return Ack(CommandCode::kReset);
}

std::string DeviceModel::SendEpromIrCode() const {
  return Ack(CommandCode::kSendEpromIrCode);
}

std::string DeviceModel::Temperature() const {
  // The sensor's nine-byte scratchpad (bytes 5 to 7 as the sensor leaves them),
  // then the read-error flag and two bytes of padding.
  const auto reading = static_cast<std::uint16_t>(temperature_);
  std::string reply(kThermometerLength, '\0');
  reply[0] = Byte(reading);
  reply[1] = Byte(reading >> 8);
  reply[2] = Byte(user_th_);
  reply[3] = Byte(user_tl_);
  reply[4] = Byte(configuration_);
  reply[5] = Byte(0xFF);
  reply[6] = Byte(0x0C);
  reply[7] = Byte(0x10);
  const std::uint8_t crc = Crc8(std::string_view(reply).substr(0, 8));
  reply[8] = Byte(faults_.wrong_crc ? crc + 1U : crc);
  reply[9] = Byte(faults_.read_error ? 1 : 0);
  return reply;
}

std::string DeviceModel::SetConfiguration(const std::string& frame) {
  user_th_ = static_cast<std::uint8_t>(frame[1]);
  user_tl_ = static_cast<std::uint8_t>(frame[2]);
  configuration_ = static_cast<std::uint8_t>(frame[3]);
  return Ack(CommandCode::kSetConfiguration);
}

std::string DeviceModel::RomData() const {
  // Family code, serial number, CRC; the rest is padding.
  std::string reply(kThermometerLength, '\0');
  for (std::size_t i = 0; i < kRomCode.size(); ++i) reply[i] = Byte(kRomCode[i]);
  const std::uint8_t crc = Crc8(kRomCode);
  reply[7] = Byte(faults_.wrong_crc ? crc + 1U : crc);
  return reply;
}

std::string DeviceModel::SendFlashIrCode() const {
  return Ack(CommandCode::kSendFlashIrCode);
}

}  // namespace tavik::devsim
