// The receive thread's hand-over into the window thread's event loop.
#include "app/log_receive_sink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <utility>

#include "app/dialogs.h"
#include "app/main_window.h"

namespace tavik {

ReceiveSink LogReceiveSink(TForm1* form) {
  ReceiveSink sink;
  sink.post = [](std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
  };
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
