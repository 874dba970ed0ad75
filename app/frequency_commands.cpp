// Carrier frequency and operating modes: the menu items and their check marks.
#include <QAction>

#include "app/device_session.h"
#include "app/main_window.h"
#include "device/frequency_modes.h"
#include "windows/decode_line_window.h"

namespace tavik {

ModeChecks MainWindow::ShownModeChecks() const {
  return {mode_items_[0]->isChecked(), mode_items_[1]->isChecked(), mode_items_[2]->isChecked(),
          mode_items_[3]->isChecked()};
}

void MainWindow::SetModeChecks(const ModeChecks& checks) {
  mode_items_[0]->setChecked(checks.detect_frequency);
  mode_items_[1]->setChecked(checks.detect_ir_code);
  mode_items_[2]->setChecked(checks.repeater_tsop);
  mode_items_[3]->setChecked(checks.repeater_irda);
}

void MainWindow::SetFrequencyMenu(std::uint8_t code, std::uint8_t flags) {
  const FrequencyMenu menu = FrequencyMenuFor(code, flags);
  for (QAction* item : carrier_items_) item->setChecked(false);
  session_.SetCarrierCode(code);
  decode_line_.SetCarrierKhz(CarrierKhz(code));
  if (menu.checked) carrier_items_[*menu.checked]->setChecked(true);
  SetStatusPanel(kCarrierPanel, QString::fromStdString(menu.panel_text));
  SetModeChecks(menu.modes);
}

void MainWindow::SetCarrier(int khz, Finish finish) {
  const auto choice = std::find_if(kFrequencies.begin(), kFrequencies.end(),
                                   [khz](const FrequencyChoice& c) { return c.khz == khz; });
  if (choice == kFrequencies.end()) return finish();
  SetFrequencyMenu(choice->code, session_.ModeFlags());
  Transact(FrequencyModeFrame(choice->code, session_.ModeFlags()),
           ReplyLength(CommandCode::kFrequencyMode), [finish](bool) { finish(); });
}

void MainWindow::SwitchMode(ModeItem item, Finish finish) {
  const ModeState next = SwitchModeItem(item, ShownModeChecks(), session_.ModeFlags());
  SetModeChecks(next.checks);
  session_.SetModeFlags(next.flags);
  Transact(FrequencyModeFrame(session_.CarrierCode(), session_.ModeFlags()),
           ReplyLength(CommandCode::kFrequencyMode), [finish](bool) { finish(); });
}

}  // namespace tavik
