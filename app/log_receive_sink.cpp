// The receive thread's hand-over into the window thread's event loop.
#include "app/log_receive_sink.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <mutex>
#include <utility>

#include "app/main_window.h"
#include "ui/dialogs.h"

namespace tavik {
namespace {

// Carries work from the receive thread to the window thread. The work waits in
// a queue under this program's own lock, and only an argument-less signal,
// whose queued connection was made on the window thread, crosses Qt's event
// queue: every hand-over is ordered by a lock that ThreadSanitizer can see.
class WindowThreadPoster final : public QObject {
  Q_OBJECT

 public:
  explicit WindowThreadPoster(QObject* parent) : QObject(parent) {
    connect(this, &WindowThreadPoster::Posted, this, &WindowThreadPoster::RunPosted,
            Qt::QueuedConnection);
  }

  // Any thread.
  void Post(std::function<void()> work) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(work));
    }
    emit Posted();
  }

 signals:
  void Posted();

 private:
  void RunPosted() {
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

#include "log_receive_sink.moc"
