// The receive thread and its hand-over to the thread that started it.
#include "serial/read_thread.h"

#include <chrono>
#include <utility>

namespace tavik {

TReadThread::TReadThread(PortHandle port, ReceiveSink sink, BurstTiming timing)
    : port_(port), sink_(std::move(sink)), timing_(timing) {
  thread_ = std::thread([this] { RunReceiveLoop(port_, canceller_, *this, timing_); });
}

TReadThread::~TReadThread() {
  Terminate();
}

void TReadThread::Terminate() {
  terminate_.store(true);
  {
    const std::lock_guard lock(calls_->mutex);
    calls_->stopped = true;
    calls_->queue.clear();
  }
  calls_->changed.notify_all();
  canceller_.Cancel();
  if (thread_.joinable()) thread_.join();
}

void TReadThread::RunPendingCalls(const std::shared_ptr<Calls>& calls) {
  // A call may open a modal box, inside which this object can be stopped and
  // released; only the shared state is used here.
  for (;;) {
    std::pair<std::uint64_t, std::function<void()>> call;
    {
      const std::lock_guard lock(calls->mutex);
      if (calls->stopped || calls->queue.empty()) return;
      call = std::move(calls->queue.front());
      calls->queue.pop_front();
    }
    std::exception_ptr error;
    try {
      call.second();
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(calls->mutex);
      calls->completed = call.first;
      calls->error = error;
    }
    calls->changed.notify_all();
  }
}

bool TReadThread::RunOnStartingThread(std::function<void()> work) {
  const std::uint64_t id = ++issued_;
  {
    const std::lock_guard lock(calls_->mutex);
    if (calls_->stopped) return false;
    calls_->queue.emplace_back(id, std::move(work));
  }
  // Only a wake-up goes through the sink; the call itself goes through the
  // queue above, under this program's own lock.
  sink_.post([calls = calls_] { RunPendingCalls(calls); });
  std::unique_lock lock(calls_->mutex);
  calls_->changed.wait(lock, [&] { return calls_->stopped || calls_->completed >= id; });
  if (calls_->completed < id) return false;
  if (calls_->error) std::rethrow_exception(std::exchange(calls_->error, nullptr));
  return true;
}

bool TReadThread::HandOver(const std::string& rx_text) {
  // Run on the starting thread with its own copy of the text.
  return RunOnStartingThread([show = sink_.show_line, text = rx_text] {
    if (!text.empty()) show("R: " + text);
  });
}

void TReadThread::ShowError(const std::string& text) {
  try {
    RunOnStartingThread([show = sink_.show_error, text] { show(text); });
  } catch (...) {
    // The box itself failed: nothing is left to report it with.
  }
}

void TReadThread::PortLost(const std::string& system_text) {
  try {
    // The window side closes the port, which stops this thread from inside the call.
    RunOnStartingThread([lost = sink_.port_lost, port = port_, system_text] {
      if (lost) lost(port, system_text);
    });
  } catch (...) {
    // The loop ends either way; there is no one left to tell.
  }
}

void TReadThread::Sleep(int milliseconds) {
  std::unique_lock lock(calls_->mutex);
  calls_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [&] { return calls_->stopped; });
}

}  // namespace tavik
