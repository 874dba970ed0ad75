#include "app/lirc_transmission.h"

#include <QMetaObject>
#include <utility>

namespace tavik {

LircTransmission::LircTransmission(QObject* parent) : QObject(parent) {}

LircTransmission::~LircTransmission() {
  if (worker_.joinable()) worker_.join();
}

std::optional<LircError> LircTransmission::Start(const std::string& path,
                                                 std::vector<SendPiece> pieces,
                                                 SendSettings settings) {
  if (busy_) {
    return LircError{LircError::Kind::kSystem, 0,
                     "A train is being sent already; try again when it is out."};
  }
  auto opened = LircSender::Open(path);
  if (!opened.value) return std::move(opened.error);
  // The last send's thread has ended (End ran); its handle is let go here.
  if (worker_.joinable()) worker_.join();
  busy_ = true;
  worker_ = std::thread([this, path, sender = std::move(*opened.value), pieces = std::move(pieces),
                         settings]() mutable {
    SendOutcome outcome = sender.Send(pieces, settings);
    QMetaObject::invokeMethod(
        this, [this, path, outcome = std::move(outcome)] { End(path, outcome); },
        Qt::QueuedConnection);
  });
  return std::nullopt;
}

void LircTransmission::End(const std::string& path, const SendOutcome& outcome) {
  if (worker_.joinable()) worker_.join();
  busy_ = false;
  QStringList notes;
  for (const std::string& note : outcome.notes) notes << QString::fromStdString(note);
  emit Finished(QString::fromStdString(path),
                outcome.error ? QString::fromStdString(outcome.error->message) : QString(), notes);
}

}  // namespace tavik
