// Carrier frequency and operating modes: the menu items and their check marks.
#include <QAction>
#include <array>

#include "app/main_window.h"
#include "device/frequency_modes.h"
#include "device/frequency_state.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

// In the order of kFrequencies.
std::array<QAction*, kFrequencies.size()> FrequencyItems(const TForm1& form) {
  return {form.N30kHz1, form.N33kHz1, form.N36kHz1, form.N37kHz1,
          form.N38kHz1, form.N40kHz1, form.N56kHz1};
}

ModeChecks ShownModeChecks(const TForm1& form) {
  return {form.Detectfrequency1->isChecked(), form.DectectIRcode1->isChecked(),
          form.RepeaterTSOP1->isChecked(), form.RepeaterIRDA1->isChecked()};
}

void SelectFrequency(TForm1& form, std::uint8_t code) {
  FreqCode = code;
  form.SetFrequencyMenu(code, ModeFlags);
  form.SendCommand(FrequencyModeFrame(code, ModeFlags), ReplyLength(CommandCode::kFrequencyMode));
}

void SwitchMode(TForm1& form, ModeItem item) {
  const ModeState next = SwitchModeItem(item, ShownModeChecks(form), ModeFlags);
  form.SetModeChecks(next.checks.detect_frequency, next.checks.detect_ir_code,
                     next.checks.repeater_tsop, next.checks.repeater_irda);
  ModeFlags = next.flags;
  form.SendCommand(FrequencyModeFrame(FreqCode, ModeFlags),
                   ReplyLength(CommandCode::kFrequencyMode));
}

}  // namespace

void TForm1::ClearFrequencyChecks() {
  for (QAction* item : FrequencyItems(*this)) item->setChecked(false);
}

void TForm1::SetModeChecks(bool detectFrequency, bool detectIRCode, bool repeaterTSOP,
                           bool repeaterIRDA) {
  Detectfrequency1->setChecked(detectFrequency);
  DectectIRcode1->setChecked(detectIRCode);
  RepeaterTSOP1->setChecked(repeaterTSOP);
  RepeaterIRDA1->setChecked(repeaterIRDA);
}

void TForm1::SetFrequencyMenu(std::uint8_t code, std::uint8_t flags) {
  const FrequencyMenu menu = FrequencyMenuFor(code, flags);
  ClearFrequencyChecks();
  FreqCode = code;
  if (decode_line_) decode_line_->SetCarrierKhz(CarrierKhz(code));
  if (menu.checked) FrequencyItems(*this)[*menu.checked]->setChecked(true);
  SetStatusPanel(0, QString::fromStdString(menu.panel_text));
  SetModeChecks(menu.modes.detect_frequency, menu.modes.detect_ir_code, menu.modes.repeater_tsop,
                menu.modes.repeater_irda);
}

void TForm1::N30kHz1Click() {
  SelectFrequency(*this, 0x01);
}
void TForm1::N33kHz1Click() {
  SelectFrequency(*this, 0x02);
}
void TForm1::N36kHz1Click() {
  SelectFrequency(*this, 0x04);
}
void TForm1::N37kHz1Click() {
  SelectFrequency(*this, 0x08);
}
void TForm1::N38kHz1Click() {
  SelectFrequency(*this, 0x10);
}
void TForm1::N40kHz1Click() {
  SelectFrequency(*this, 0x20);
}
void TForm1::N56kHz1Click() {
  SelectFrequency(*this, 0x40);
}

void TForm1::Detectfrequency1Click() {
  SwitchMode(*this, ModeItem::kDetectFrequency);
}
void TForm1::DectectIRcode1Click() {
  SwitchMode(*this, ModeItem::kDetectIrCode);
}
void TForm1::RepeaterTSOP1Click() {
  SwitchMode(*this, ModeItem::kRepeaterTsop);
}
void TForm1::RepeaterIRDA1Click() {
  SwitchMode(*this, ModeItem::kRepeaterIrda);
}

}  // namespace tavik
