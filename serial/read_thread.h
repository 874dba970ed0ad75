// The receive thread: runs the receive loop and hands its log lines and its
// error texts to the thread that started it, waiting until each was taken.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "serial/port_handle.h"
#include "serial/receive_loop.h"
#include "serial/serial_port.h"

namespace tavik {

// How the receive thread reaches whoever started it (the window thread).
struct ReceiveSink {
  // Queues `work` to run soon on the starting thread; called on the receive thread.
  std::function<void(std::function<void()> work)> post;
  // The log's text for received bytes; called on the receive thread.
  std::function<std::string(std::span<const std::uint8_t> bytes)> render;
  // Run through `post`: one received line, "R: " and the rendered bytes.
  std::function<void(const std::string& line)> show_line;
  // Run through `post`: an error box text.
  std::function<void(const std::string& text)> show_error;
  // Run through `post`: the device behind `port` has gone; the thread has ended.
  std::function<void(PortHandle port, const std::string& system_text)> port_lost;
};

class TReadThread final : private ReceiveHost {
 public:
  // Created on the starting thread and started at once; reads `port`, a burst
  // at a time as `timing` ends them.
  TReadThread(PortHandle port, ReceiveSink sink, BurstTiming timing = {});
  // Stops the thread if it still runs.
  ~TReadThread() override;
  TReadThread(const TReadThread&) = delete;
  TReadThread& operator=(const TReadThread&) = delete;

  // Sets the terminate request and ends the thread at once: a read or a
  // hand-over in progress is abandoned. On return the thread will never again
  // read the port or touch the receive buffer. Starting thread only; repeatable.
  void Terminate();
  [[nodiscard]] bool Terminated() const { return terminate_.load(); }

 private:
  // What the two threads share about the hand-overs; queued work holds it too,
  // so it outlives this object if need be.
  struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> queue;
    std::uint64_t completed = 0;
    std::exception_ptr error;
  };
  // The starting thread's side of the hand-over; whatever is queued runs in
  // order, unless the thread has been stopped in the meantime.
  static void RunPendingCalls(const std::shared_ptr<Calls>& calls);

  // ReceiveHost
  bool HandOver(const std::string& rx_text) override;
  [[nodiscard]] std::string Render(std::span<const std::uint8_t> bytes) const override {
    return sink_.render(bytes);
  }
  void ShowError(const std::string& text) override;
  void PortLost(const std::string& system_text) override;
  void Sleep(int milliseconds) override;
  [[nodiscard]] bool StopRequested() const override { return terminate_.load(); }

  // Runs `work` on the starting thread and waits until it ran; false when the
  // wait was abandoned by a stop. An exception of `work` is thrown again here.
  bool RunOnStartingThread(std::function<void()> work);

  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  std::uint64_t issued_ = 0;  // receive thread only
  std::atomic<bool> terminate_{false};
  serial::ReadCanceller canceller_;
  PortHandle port_;
  ReceiveSink sink_;
  BurstTiming timing_;
  std::thread thread_;
};

// The last receive thread started; a stopped one stays here until the next
// opening replaces it.
inline std::unique_ptr<TReadThread> ReadThread;

}  // namespace tavik
