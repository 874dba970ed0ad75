#include "app/lirc_source.h"

#include <QSocketNotifier>
#include <utility>

namespace tavik {

LircSource::LircSource(LircPlaces places, QObject* parent)
    : QObject(parent), places_(std::move(places)) {}

LircSource::~LircSource() {
  Close();
}

std::optional<LircError> LircSource::Open(const std::string& path) {
  // The new device is opened beside the one in use, which is let go only once
  // the new one receives.
  auto opened = LircReceiver::Open(path, {});
  if (!opened.value) return std::move(opened.error);
  Close();
  receiver_.emplace(std::move(*opened.value));
  notifier_ = std::make_unique<QSocketNotifier>(receiver_->descriptor(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
  return std::nullopt;
}

void LircSource::Close() {
  // The notifier goes before the descriptor it watches.
  notifier_.reset();
  receiver_.reset();
}

std::string LircSource::DevicePath() const {
  return receiver_ ? receiver_->path() : std::string();
}

void LircSource::OnReadable() {
  if (!receiver_) return;
  const std::string path = receiver_->path();
  ReceivedTrains received = receiver_->ReadAvailable();
  // A handler may close or reopen the source: the reading is done by then,
  // and what was read is handed on whole.
  if (received.gone) Close();
  for (LircTrain& train : received.trains) {
    ReceivedTrain named{path, std::move(train), {}, {}};
    named.codes = NamedCodes(named.train);
    named.line = ReceivedTrainLine(path, named.train, named.codes);
    emit TrainReceived(named);
  }
  if (received.gone) {
    emit Stopped(QString::fromStdString(path), QString::fromStdString(received.gone->message));
  }
}

}  // namespace tavik
