// "Get status": the device's status report in the log and the menus.
#include <optional>

#include "app/main_window.h"
#include "app/received_text.h"
#include "base/settings.h"
#include "device/frame.h"
#include "device/status_report.h"
#include "serial/receive_buffer.h"

namespace tavik {

void TForm1::Getstatus1Click() {
  std::optional<StatusReport> report;
  {
    const DisplayModeFor hex(kDisplayHex);
    SendCommand(CommandFrame(CommandCode::kStatus), kStatusReportLength);
    report = DecodeStatusReport(RxBuffer().Snapshot());
  }
  if (!report) return;
  for (const std::string& line : report->lines) AddLog(line);
  if (UpdateMenuFromStatus) SetFrequencyMenu(report->freq_code, report->mode_flags);
}

}  // namespace tavik
