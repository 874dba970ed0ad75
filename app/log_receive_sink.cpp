// The receive thread's hand-over into the window thread's event loop.
#include "app/log_receive_sink.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <deque>
#include <mutex>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

#include "app/main_window.h"
#include "app/received_text.h"
#include "ui/dialogs.h"

namespace tavik {
namespace {

// Carries work from the receive thread to the window thread. The work waits in
// a queue under this program's own lock, and the other thread then only counts
// up an event counter that a socket notifier of the window thread watches.
// Nothing made on one thread is freed on the other behind Qt's own locks, which
// ThreadSanitizer cannot see: even an argument-less queued signal posts an
// event object made on the emitting thread and deleted on the receiving one.
class WindowThreadPoster final : public QObject {
 public:
  explicit WindowThreadPoster(QObject* parent)
      : QObject(parent), counter_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (counter_ < 0) return;  // out of descriptors: Post falls back on Qt's event queue
    notifier_ = new QSocketNotifier(counter_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WindowThreadPoster::RunPosted);
  }
  ~WindowThreadPoster() override {
    delete notifier_;
    if (counter_ >= 0) ::close(counter_);
  }
  WindowThreadPoster(const WindowThreadPoster&) = delete;
  WindowThreadPoster& operator=(const WindowThreadPoster&) = delete;

  // Any thread.
  void Post(std::function<void()> work) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
    }
    if (counter_ >= 0) {
      eventfd_write(counter_, 1);
    } else {
      QMetaObject::invokeMethod(this, &WindowThreadPoster::RunPosted, Qt::QueuedConnection);
    }
  }

 private:
  void RunPosted() {
    // Reset before the queue is read: a count after this point comes with work
    // that the next activation finds.
    eventfd_t count = 0;
    if (counter_ >= 0) eventfd_read(counter_, &count);
    for (;;) {
      std::function<void()> work;
      {
        const std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      work();
    }
  }

  const int counter_;
  QSocketNotifier* notifier_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

// One per application, made on the window thread at the first opening.
WindowThreadPoster* Poster() {
  static QPointer<WindowThreadPoster> poster;
  if (!poster) poster = new WindowThreadPoster(QCoreApplication::instance());
  return poster;
}

}  // namespace

ReceiveSink LogReceiveSink(TForm1* form) {
  ReceiveSink sink;
  sink.post = [poster = Poster()](std::function<void()> work) { poster->Post(std::move(work)); };
  sink.render = [](std::span<const std::uint8_t> bytes) { return RenderReceivedBytes(bytes); };
  sink.show_line = [form = QPointer<TForm1>(form)](const std::string& line) {
    if (form) form->AddLog(line);
  };
  sink.show_error = [](const std::string& text) { ErrorBox(QString::fromStdString(text)); };
  sink.port_lost = [form = QPointer<TForm1>(form)](PortHandle port, const std::string& text) {
    if (form) form->ComPortLost(port, text);
  };
  return sink;
}

}  // namespace tavik
