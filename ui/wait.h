// Waits that keep the window alive.
#pragma once

#include <cstdint>

namespace tavik {

// Processes pending window events, then sleeps 100 ms, until the time has
// passed or the waits have ended; 0 or less returns at once. Measured on a monotonic clock, so a
// change of the system clock neither stretches nor cuts it. Window thread only.
void WaitMs(int milliseconds);

// Once the program is ending (the main window has closed), every wait in
// progress returns at its next step and every later wait at once, so that
// nothing holds up the end. The main window's destruction resumes them.
void EndWaits();
void ResumeWaits();
[[nodiscard]] bool WaitsEnded();

// Sleeps without processing any event.
void SleepMs(int milliseconds);

// The time spent in SleepMs so far, in all (every wait above sleeps there), so
// that a measurement of how long the window thread was busy can leave the
// waits out.
[[nodiscard]] std::int64_t SleptMsInAll();

}  // namespace tavik
