// WaitMs and SleepMs.
#include "app/wait.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace tavik {

void WaitMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SleepMs(100);
  }
}

void SleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tavik
