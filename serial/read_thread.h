// The receive thread: runs the receive loop and hands its log lines and its
// error box to the window thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "serial/port_handle.h"
#include "serial/receive_loop.h"
#include "serial/serial_port.h"

namespace tavik {

class TForm1;

class TReadThread final : public QObject, private ReceiveHost {
  Q_OBJECT

 public:
  // Created on the window thread and started at once; reads `port` and logs to `form`.
  TReadThread(PortHandle port, TForm1* form);
  // Stops the thread if it still runs.
  ~TReadThread() override;
  TReadThread(const TReadThread&) = delete;
  TReadThread& operator=(const TReadThread&) = delete;

  // Sets the terminate request and ends the thread at once: a read or a
  // hand-over in progress is abandoned. On return the thread will never again
  // read the port or touch the receive buffer. Window thread only; repeatable.
  void Terminate();
  [[nodiscard]] bool Terminated() const { return terminate_.load(); }

 private:
  // The window thread's side of the hand-over; whatever is queued runs in
  // order, unless the thread has been stopped in the meantime.
  Q_INVOKABLE void RunPendingCalls();

  // ReceiveHost
  bool HandOver(const std::string& rx_text) override;
  void ShowError(const std::string& text) override;
  void Sleep(int milliseconds) override;
  [[nodiscard]] bool StopRequested() const override { return terminate_.load(); }

  // Runs `work` on the window thread and waits until it ran; false when the
  // wait was abandoned by a stop. An exception of `work` is thrown again here.
  bool RunOnWindowThread(std::function<void()> work);

  // What the window thread and the receive thread share about the calls;
  // queued calls hold it too, so it outlives this object if need be.
  struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> queue;
    std::uint64_t completed = 0;
    std::exception_ptr error;
  };

  std::shared_ptr<Calls> calls_ = std::make_shared<Calls>();
  std::uint64_t issued_ = 0;  // receive thread only
  std::atomic<bool> terminate_{false};
  serial::ReadCanceller canceller_;
  PortHandle port_;
  QPointer<TForm1> form_;
  std::thread thread_;
};

// The last receive thread started; a stopped one stays here until the next
// opening replaces it.
inline std::unique_ptr<TReadThread> ReadThread;

}  // namespace tavik
