// Measures how long the window thread goes without running its event loop: a
// timer on the window thread stamps the time, a thread of its own reads it.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tavik::soak {

class Watchdog : public QObject {
 public:
  // Blocked longer than `hang_limit`, the window thread is taken as hung: the
  // watchdog says so on stderr and aborts the process.
  explicit Watchdog(std::chrono::milliseconds hang_limit);
  ~Watchdog() override;
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Window thread: starts the stamping timer and the watching thread.
  void Start();
  void Stop();

  // The longest time between two stamps, and how many gaps were longer than 100 and 200 ms.
  [[nodiscard]] std::int64_t LongestBlockMs() const { return longest_ms_.load(); }
  // The longest time the window thread was busy: as the program sleeps in no
  // wait of its own, the longest gap.
  [[nodiscard]] std::int64_t LongestBusyMs() const { return longest_busy_ms_.load(); }
  [[nodiscard]] int GapsOver100Ms() const { return over_100_.load(); }
  [[nodiscard]] int GapsOver200Ms() const { return over_200_.load(); }

  // Window thread: what the window thread is doing, so that a long gap can be
  // put down to it. Returns the activity it replaces.
  std::string SetActivity(std::string what) {
    activity_.swap(what);
    return what;
  }
  struct Gaps {
    int over_100 = 0;
    std::int64_t longest_ms = 0;
    int busy_over_100 = 0;  // busy over 100 ms
    std::int64_t longest_busy_ms = 0;
  };
  // Gaps over 100 ms by the activity they ended in. Window thread only.
  [[nodiscard]] const std::map<std::string, Gaps>& GapsByActivity() const { return by_activity_; }

 private:
  static std::int64_t NowMs();
  void Watch();

  std::chrono::milliseconds hang_limit_;
  QTimer stamp_timer_;
  std::int64_t previous_ms_ = 0;  // window thread only
  std::string activity_ = "event loop";
  std::map<std::string, Gaps> by_activity_;
  std::atomic<std::int64_t> stamp_ms_{0};
  std::atomic<std::int64_t> longest_ms_{0};
  std::atomic<std::int64_t> longest_busy_ms_{0};
  std::atomic<int> over_100_{0};
  std::atomic<int> over_200_{0};
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavik::soak
