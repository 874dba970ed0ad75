// Carrier frequency and operating-mode rules.
#include "device/frequency_modes.h"

#include "device/frame.h"

namespace tavik {

std::optional<std::size_t> FrequencyIndex(std::uint8_t code) {
  for (std::size_t i = 0; i < kFrequencies.size(); ++i) {
    if (kFrequencies[i].code == code) return i;
  }
  return std::nullopt;
}

int CarrierKhz(std::uint8_t code) {
  const auto index = FrequencyIndex(code);
  return index ? kFrequencies[*index].khz : 38;
}

ModeChecks ModeChecksFromFlags(std::uint8_t flags) {
  return ModeChecks{
      .detect_frequency = (flags & kDetectFrequencyBit) != 0,
      .detect_ir_code = (flags & kDetectIrCodeBits) != 0,
      .repeater_tsop = (flags & kRepeaterTsopBit) != 0,
      .repeater_irda = (flags & kRepeaterIrdaBit) != 0,
  };
}

FrequencyMenu FrequencyMenuFor(std::uint8_t code, std::uint8_t flags) {
  FrequencyMenu menu;
  menu.checked = FrequencyIndex(code);
  if (menu.checked) menu.name = std::string(kFrequencies[*menu.checked].caption);
  menu.panel_text = " " + menu.name + " ";
  menu.modes = ModeChecksFromFlags(flags);
  return menu;
}

ModeState SwitchModeItem(ModeItem item, ModeChecks current, std::uint8_t flags) {
  ModeState next{current, flags};
  ModeChecks& c = next.checks;
  switch (item) {
    case ModeItem::kDetectFrequency:
      if (!current.detect_frequency) {
        c = {true, false, false, current.repeater_irda};
        next.flags = static_cast<std::uint8_t>((flags & 0xF1) | kDetectFrequencyBit);
      } else {
        c.detect_frequency = false;
        c.repeater_irda = false;
        next.flags = flags & 0x3F;
      }
      break;
    case ModeItem::kDetectIrCode:
      if (!current.detect_ir_code) {
        c = {false, true, current.repeater_tsop, false};
        next.flags = static_cast<std::uint8_t>((flags & 0x3F) | kDetectIrCodeBits);
      } else {
        c.detect_ir_code = false;
        next.flags = flags & 0xF3;
      }
      break;
    case ModeItem::kRepeaterTsop:
      if (!current.repeater_tsop) {
        c = {false, current.detect_ir_code, true, false};
        next.flags = static_cast<std::uint8_t>((flags & 0x3F) | kRepeaterTsopBit);
      } else {
        c.repeater_tsop = false;
        next.flags = flags & 0xFD;
      }
      break;
    case ModeItem::kRepeaterIrda:
      if (!current.repeater_irda) {
        c = {true, false, false, true};
        next.flags = kDetectFrequencyBit | kRepeaterIrdaBit;
      } else {
        c.repeater_irda = false;
        next.flags = flags & 0x7F;
      }
      break;
  }
  return next;
}

std::string FrequencyModeFrame(std::uint8_t freq_code, std::uint8_t mode_flags) {
  return CommandFrame(CommandCode::kFrequencyMode, {freq_code, mode_flags});
}

}  // namespace tavik
