// WaitMs keeps events flowing and lasts at least the time asked.
#include "ui/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

namespace tavik {
namespace {

using Clock = std::chrono::steady_clock;

long long ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

TEST(WaitMs, ZeroOrLessReturnsAtOnceWithoutEvents) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  const auto start = Clock::now();
  WaitMs(0);
  WaitMs(-5);
  EXPECT_LT(ElapsedMs(start), 50);
  EXPECT_FALSE(ran);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran);
}

TEST(WaitMs, LastsAtLeastTheTimeAndProcessesEvents) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  const auto start = Clock::now();
  WaitMs(500);
  const auto elapsed = ElapsedMs(start);
  EXPECT_GE(elapsed, 500);
  EXPECT_LT(elapsed, 1500);  // one 100 ms step of overrun, with room for a busy machine
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavik
