// The checks of a command that ran without faults.
#include "soak/reply_check.h"

#include <cmath>
#include <cstdio>

#include "base/bits.h"
#include "device/frame.h"
#include "tools/devsim/device_model.h"

namespace tavik::soak {
namespace {

constexpr std::uint8_t kInfoCode = 0x01;
constexpr std::uint8_t kStatusCode = 0x03;
constexpr std::uint8_t kTemperatureCode = 0x0A;
constexpr std::uint8_t kRomCode = 0x0C;
constexpr int kPeriodLines = 20;
// The counter's period lines read within this share of the carrier.
constexpr double kCarrierTolerance = 0.01;

// A model in the state the simulator was in when the command began.
devsim::DeviceModel MirrorModel(const DeviceState& state) {
  devsim::DeviceModel model;
  std::string frame(kFrameLength, '\0');
  frame[0] = 0x02;
  frame[1] = static_cast<char>(state.freq_code);
  frame[2] = static_cast<char>(state.mode_flags);
  (void)model.SetFrequencyAndMode(frame);
  frame[0] = 0x0B;
  for (std::size_t i = 0; i < state.thermometer.size(); ++i)
    frame[1 + i] = static_cast<char>(state.thermometer[i]);
  (void)model.SetConfiguration(frame);
  model.SetTemperature(state.temperature);
  return model;
}

// The carrier in kHz that a frequency code selects; 0 for none.
double CarrierKhz(std::uint8_t code) {
  constexpr std::array<std::pair<std::uint8_t, double>, 7> kCarriers = {
      {{0x01, 30}, {0x02, 33}, {0x04, 36}, {0x08, 37}, {0x10, 38}, {0x20, 40}, {0x40, 56}}};
  for (const auto& [carrier_code, khz] : kCarriers) {
    if (carrier_code == code) return khz;
  }
  return 0;
}

QString Bits(std::uint8_t value) {
  return QString::fromStdString(ByteToBits(value));
}

void CheckStatusLines(const QStringList& lines, const DeviceState& state,
                      std::vector<std::string>& problems) {
  const QString flags =
      QStringLiteral("Flag0: %1 Flag1: %2").arg(Bits(state.freq_code), Bits(state.mode_flags));
  if (!lines.contains(flags)) problems.push_back("no line \"" + flags.toStdString() + "\"");
  int periods = 0;
  const double carrier = CarrierKhz(state.freq_code);
  for (const QString& line : lines) {
    const qsizetype at = line.indexOf(QStringLiteral("F="));
    if (!line.startsWith(QStringLiteral("IR Hi:")) || at < 0) continue;
    ++periods;
    const double khz = line.mid(at + 2).section(' ', 0, 0, QString::SectionSkipEmpty).toDouble();
    if (std::abs(khz - carrier) > carrier * kCarrierTolerance + 1e-9)
      problems.push_back("status line \"" + line.toStdString() + "\" for a carrier of " +
                         std::to_string(carrier) + " kHz");
  }
  if (periods != kPeriodLines)
    problems.push_back(std::to_string(periods) + " period lines in a status report");
}

void CheckTemperatureLines(const QStringList& lines, const DeviceState& state,
                           std::vector<std::string>& problems) {
  const QStringList wanted = {
      ExpectedTemperatureLine(state.temperature),
      QStringLiteral("Config byte: %1").arg(Bits(state.thermometer[2])),
      QStringLiteral("User TH: %1 User TL: %2").arg(state.thermometer[0]).arg(state.thermometer[1]),
  };
  for (const QString& line : wanted) {
    if (!lines.contains(line)) problems.push_back("no line \"" + line.toStdString() + "\"");
  }
}

}  // namespace

QString HexRendering(const std::string& bytes) {
  QStringList pairs;
  for (const char byte : bytes) {
    pairs << QStringLiteral("%1").arg(static_cast<std::uint8_t>(byte), 2, 16, QChar('0')).toUpper();
  }
  return pairs.join(' ');
}

QString TextRendering(const std::string& bytes) {
  QString text;
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value == 13) {
      text += QStringLiteral("<CR>");
    } else if (value == 10) {
      text += QStringLiteral("<LF>");
    } else if (value >= 32 && value <= 126) {
      text += QChar(value);
    } else {
      text += QStringLiteral("0x%1").arg(value, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
    }
  }
  return text;
}

QString ExpectedTemperatureLine(std::int16_t sixteenths) {
  const bool negative = sixteenths < 0;
  const int magnitude = negative ? -sixteenths : sixteenths;
  // Sixteenths of a degree are ten-thousandths in steps of 625; two decimals,
  // a 5 in the third rounded up.
  const int hundredths = ((magnitude % 16) * 625 + 50) / 100;
  char text[64];
  std::snprintf(text, sizeof text, "Temperature: %s%d.%02d \u00B0C", negative ? "-" : "",
                magnitude / 16, hundredths);
  return QString::fromUtf8(text);
}

std::vector<std::string> CheckCleanCommand(const std::vector<std::string>& frames,
                                           const QStringList& lines, const DeviceState& state) {
  std::vector<std::string> problems;
  devsim::DeviceModel model = MirrorModel(state);
  std::string replies;
  for (const std::string& frame : frames) replies += model.Reply(frame).value_or("");

  const bool text = !frames.empty() && static_cast<std::uint8_t>(frames[0][0]) == kInfoCode;
  QStringList shown;
  for (const QString& line : lines) {
    if (line.startsWith(QStringLiteral("R: "))) shown << line.mid(3);
    if (line == QStringLiteral("Receive error!") || line == QStringLiteral("R: Buffer full") ||
        line == QStringLiteral("CRC Error!") || line == QStringLiteral("Temperature read error!"))
      problems.push_back("line \"" + line.toStdString() + "\"");
  }
  // The log drops the blanks at the end of a line, so a text reply is compared without blanks.
  const QString got = text ? shown.join(QString()).remove(' ') : shown.join(' ');
  const QString want = text ? TextRendering(replies).remove(' ') : HexRendering(replies);
  if (got != want)
    problems.push_back("replies shown as \"" + got.left(200).toStdString() +
                       "\", the device sent \"" + want.left(200).toStdString() + "\"");

  for (const std::string& frame : frames) {
    switch (static_cast<std::uint8_t>(frame[0])) {
      case kStatusCode:
        CheckStatusLines(lines, state, problems);
        break;
      case kTemperatureCode:
        CheckTemperatureLines(lines, state, problems);
        break;
      case kRomCode:  // a correct ROM code adds no line; its bytes were compared above
      default:
        break;
    }
  }
  return problems;
}

}  // namespace tavik::soak
