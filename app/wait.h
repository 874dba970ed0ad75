// Waits that keep the window alive.
#pragma once

namespace tavik {

// Processes pending window events, then sleeps 100 ms, until the time has
// passed; 0 or less returns at once. Measured on a monotonic clock, so a change
// of the system clock neither stretches nor cuts it. Window thread only.
void WaitMs(int milliseconds);

// Sleeps without processing any event.
void SleepMs(int milliseconds);

}  // namespace tavik
