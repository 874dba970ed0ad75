// Watchdog.
#include "soak/watchdog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tavik::soak {
namespace {

constexpr int kStampIntervalMs = 10;
constexpr auto kLookInterval = std::chrono::milliseconds(5);

}  // namespace

Watchdog::Watchdog(std::chrono::milliseconds hang_limit) : hang_limit_(hang_limit) {}

Watchdog::~Watchdog() {
  Stop();
}

std::int64_t Watchdog::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Watchdog::Start() {
  previous_ms_ = NowMs();
  stamp_ms_ = previous_ms_;
  connect(&stamp_timer_, &QTimer::timeout, this, [this] {
    const std::int64_t now = NowMs();
    const std::int64_t gap = now - previous_ms_;
    // The program sleeps in no wait of its own: all of a gap is work.
    const std::int64_t busy = gap;
    previous_ms_ = now;
    if (gap > longest_ms_.load()) longest_ms_ = gap;
    if (busy > longest_busy_ms_.load()) longest_busy_ms_ = busy;
    if (gap > 100 || busy > 100) {
      Gaps& gaps = by_activity_[activity_];
      if (gap > 100) {
        ++over_100_;
        ++gaps.over_100;
        gaps.longest_ms = std::max(gaps.longest_ms, gap);
      }
      if (busy > 100) ++gaps.busy_over_100;
      gaps.longest_busy_ms = std::max(gaps.longest_busy_ms, busy);
    }
    if (gap > 200) ++over_200_;
    stamp_ms_ = now;
  });
  stamp_timer_.start(kStampIntervalMs);
  thread_ = std::thread([this] { Watch(); });
}

void Watchdog::Stop() {
  stamp_timer_.stop();
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Watchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, kLookInterval, [this] { return stopping_; })) {
    const std::int64_t blocked = NowMs() - stamp_ms_.load();
    if (blocked > hang_limit_.count()) {
      std::fprintf(stderr, "soak: HANG: the window thread has been blocked for %lld ms\n",
                   static_cast<long long>(blocked));
      std::fflush(stderr);
      std::abort();
    }
  }
}

}  // namespace tavik::soak
