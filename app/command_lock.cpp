// One device command at a time. A command that waits for its reply keeps the
// window alive, so without this lock the user could start another one inside
// the wait, and each would read the other's reply.
#include <QAction>
#include <QMenu>

#include "app/dialogs.h"
#include "app/main_window.h"

namespace tavik {

std::vector<QAction*> TForm1::DeviceActions() const {
  return {Open1,           Close1,           echo1,
          Info1,           Reset1,           Setfrequencie1->menuAction(),
          N30kHz1,         N33kHz1,          N36kHz1,
          N37kHz1,         N38kHz1,          N40kHz1,
          N56kHz1,         Detectfrequency1, DectectIRcode1,
          RepeaterTSOP1,   RepeaterIRDA1,    Getstatus1,
          SendIRcode1,     SendEpromIRcode1, SendFlashIRcode1,
          Gettemperature1, GetROMdata1,      SetConfiguration1};
}

void TForm1::RunDeviceCommand(const std::function<void()>& command) {
  if (device_command_running_) return;
  // Greys the device items for the span of the command, and gives them back
  // however it ends: its reply, a time-out, an error box or an exception.
  class Lock {
   public:
    explicit Lock(TForm1& form) : form_(form) { Set(true); }
    ~Lock() { Set(false); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    void Set(bool running) {
      form_.device_command_running_ = running;
      for (QAction* action : form_.DeviceActions()) action->setEnabled(!running);
    }
    TForm1& form_;
  };
  const Lock lock(*this);
  RunGuarded(command);
}

}  // namespace tavik
