// Receiving from a /dev/lircN device in mode2: set up as Tavik captures (the
// 100 ms timeout that ends a train, the wideband receiver when asked), read
// without blocking whenever the descriptor is readable, cut into trains. The
// window side watches descriptor() with a notifier, the command line polls it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decode/mode2.h"
#include "lirc/lirc_device.h"
#include "lirc/lirc_error.h"
#include "lirc/lirc_train.h"
#include "lirc/train_splitter.h"

namespace tavik {

struct ReceiveSettings {
  std::uint32_t timeout_us = kTrainGapUs;  // the silence that ends a train
  bool wideband = false;  // the learning receiver and carrier measuring, where the device has them
};

// What the device offers and what was set on it.
struct ReceiverSetup {
  std::uint32_t features = 0;
  std::optional<std::uint32_t> timeout_us;  // set on the device; nothing when it has no setting
  bool wideband = false;                    // the wideband receiver is on
  bool measures_carrier = false;            // frequency samples may come
};

struct ReceivedTrains {
  std::vector<LircTrain> trains;  // complete, in order; the last one cut when the device went
  std::optional<LircError> gone;  // the device went away: said once, the descriptor closed
};

class LircReceiver {
 public:
  [[nodiscard]] static LircResult<LircReceiver> Open(const std::string& path,
                                                     const ReceiveSettings& settings);

  // Non-blocking, for a notifier or poll(); -1 once the device is gone.
  [[nodiscard]] int descriptor() const { return descriptor_.get(); }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] const ReceiverSetup& setup() const { return setup_; }

  // Reads the samples waiting (a bounded amount, so a flood cannot hold the
  // caller: it is called again while the descriptor stays readable) and gives
  // the trains they complete. A device that went away (read fails with ENODEV
  // or EIO, or ends) is reported once, with the train it cut.
  [[nodiscard]] ReceivedTrains ReadAvailable();

  // For a notifier or poll that reports a hang-up or error with nothing left to
  // read: the device is gone, said as ReadAvailable says it.
  [[nodiscard]] ReceivedTrains HungUp();

  // The train begun and not yet ended, ended now (marked cut) when receiving stops.
  [[nodiscard]] std::optional<LircTrain> TakeUnfinished() { return splitter_.TakeUnfinished(); }

 private:
  LircReceiver(std::string path, LircDescriptor descriptor, ReceiverSetup setup,
               std::int64_t gap_us);
  // Ends receiving: the train it cut goes with the report, the descriptor closes.
  void Close(ReceivedTrains& received);

  std::string path_;
  LircDescriptor descriptor_;
  ReceiverSetup setup_;
  TrainSplitter splitter_;
  std::vector<unsigned char> partial_;  // bytes of a sample split across reads
};

}  // namespace tavik
