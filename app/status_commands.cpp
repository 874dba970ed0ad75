// "Get status": the device's status report in the log and the menus.
#include "app/device_session.h"
#include "app/main_window.h"
#include "app/received_text.h"
#include "device/frame.h"
#include "device/status_report.h"

namespace tavik {

void MainWindow::GetStatus(Finish finish) {
  Transact(
      CommandFrame(CommandCode::kStatus), kStatusReportLength,
      [this, finish](bool) {
        const auto report = DecodeStatusReport(session_.Received().Snapshot());
        if (report) {
          for (const std::string& line : report->lines) AddLog(line);
          if (startup_.update_menu_from_status)
            SetFrequencyMenu(report->freq_code, report->mode_flags);
        }
        finish();
      },
      kDisplayHex);
}

}  // namespace tavik
