// One device command at a time. A command that waits for its reply keeps the
// window alive, so without this lock the user could start another one inside
// the wait, and each would read the other's reply.
#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "ui/dialogs.h"

namespace tavik {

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
      for (QAction* action : form_.device_actions_) action->setEnabled(!running);
    }
    TForm1& form_;
  };
  const Lock lock(*this);
  RunGuarded(command);
}

}  // namespace tavik
