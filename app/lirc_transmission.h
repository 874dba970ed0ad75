// Sending a train through a /dev/lircN device without holding up the window:
// the kernel's write returns only once the train is on the air, so it runs on
// a worker thread of this object's own, one send at a time, and the outcome
// comes back through a signal in the event loop. Qt Core only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lirc/lirc_error.h"
#include "lirc/lirc_sender.h"

namespace tavik {

class LircTransmission final : public QObject {
  Q_OBJECT

 public:
  explicit LircTransmission(QObject* parent = nullptr);
  // Waits for a send under way to end: a train is never cut off mid-air.
  ~LircTransmission() override;
  LircTransmission(const LircTransmission&) = delete;
  LircTransmission& operator=(const LircTransmission&) = delete;

  // Opens `path` and starts writing `pieces` (PlanSend's, so the device takes
  // them whole); Finished follows. A device that cannot be opened or cannot
  // send, or a send under way, is said at once and nothing starts.
  [[nodiscard]] std::optional<LircError> Start(const std::string& path,
                                               std::vector<SendPiece> pieces,
                                               SendSettings settings);
  [[nodiscard]] bool Busy() const { return busy_; }

 signals:
  // The send has ended: `error` empty when the train went out; `notes` are the
  // settings the device did not take.
  void Finished(const QString& device_path, const QString& error, const QStringList& notes);

 private:
  void End(const std::string& path, const SendOutcome& outcome);

  bool busy_ = false;  // touched in the event loop's thread only
  std::thread worker_;
};

}  // namespace tavik
