// WaitMs, SleepMs and the end of all waits.
#include "ui/wait.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>

namespace tavik {
namespace {

bool waits_ended = false;  // window thread only
std::atomic<std::int64_t> slept_ms{0};

}  // namespace

void EndWaits() {
  waits_ended = true;
}

void ResumeWaits() {
  waits_ended = false;
}

bool WaitsEnded() {
  return waits_ended;
}

void WaitMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < deadline && !WaitsEnded()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (WaitsEnded()) return;
    SleepMs(100);
  }
}

void SleepMs(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  slept_ms += std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::int64_t SleptMsInAll() {
  return slept_ms.load();
}

}  // namespace tavik
