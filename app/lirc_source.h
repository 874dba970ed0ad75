// A Linux infrared receiver (/dev/lircN) as a capture source in the event
// loop: a notifier watches its descriptor and every train it completes is
// named and handed on through a signal. No thread and no waiting: a read takes
// only what is there. Qt Core only; it shows nothing itself.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "lirc/lirc_error.h"
#include "lirc/lirc_receiver.h"
#include "lirc/lirc_train.h"

class QSocketNotifier;

namespace tavik {

// Where the lirc devices are looked for: the system's own places, or a tree a
// test builds.
struct LircPlaces {
  std::string sysfs_root = "/sys";
  std::string dev_root = "/dev";
};

// One capture as it arrived, named.
struct ReceivedTrain {
  std::string device_path;  // "/dev/lirc0"
  LircTrain train;          // durations in microseconds, the carrier where measured
  std::string codes;        // the recogniser's names, "nec:0x48 x3"; empty when none
  std::string line;         // the log's line, "IR lirc0: 67 durations, nec:0x48 x3"
};

class LircSource final : public QObject {
  Q_OBJECT

 public:
  explicit LircSource(LircPlaces places = {}, QObject* parent = nullptr);
  ~LircSource() override;
  LircSource(const LircSource&) = delete;
  LircSource& operator=(const LircSource&) = delete;

  // Receives from `path` in place of the device in use; why it cannot, and
  // then the device in use goes on receiving.
  std::optional<LircError> Open(const std::string& path);
  // Stops receiving; a train begun is dropped.
  void Close();

  [[nodiscard]] bool IsOpen() const { return receiver_.has_value(); }
  // The device received from, empty when none.
  [[nodiscard]] std::string DevicePath() const;
  [[nodiscard]] const LircPlaces& Places() const { return places_; }

 signals:
  // A train has ended on the device.
  void TrainReceived(const tavik::ReceivedTrain& train);
  // Receiving has ended by itself (the device went away, a read failed): said
  // once, after the trains that came before; the source is closed by then.
  void Stopped(const QString& device_path, const QString& message);

 private:
  void OnReadable();

  LircPlaces places_;
  std::optional<LircReceiver> receiver_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavik
