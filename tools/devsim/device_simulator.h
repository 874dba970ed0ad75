// The device at the far end of a pseudo-terminal: it reads 10-byte frames and
// answers them as DeviceModel says, with knobs that make it misbehave for tests.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/device_model.h"

namespace tavik::devsim {

struct Behaviour {
  int reply_delay_ms = 0;             // answer late
  int length_change = 0;              // answer short (below 0) or long (above 0, extra bytes EE)
  int burst_gap_ms = 0;               // above 0: the reply goes out in two halves this far apart
  bool silent = false;                // read frames but answer none
  bool vanish_on_next_frame = false;  // close the device side when the next frame comes
};

class DeviceSimulator {
 public:
  DeviceSimulator();
  // Drains what was sent, then closes the device side.
  ~DeviceSimulator();
  DeviceSimulator(const DeviceSimulator&) = delete;
  DeviceSimulator& operator=(const DeviceSimulator&) = delete;

  // Opens the pseudo-terminal in raw mode and starts answering; false with
  // Error() on failure.
  bool Start();
  [[nodiscard]] const std::string& SlavePath() const { return slave_path_; }
  [[nodiscard]] const std::string& Error() const { return error_; }

  void SetBehaviour(const Behaviour& behaviour);
  // Sends bytes that no frame asked for (from the simulator's own thread).
  void SendUnsolicited(std::string bytes);
  // Closes the device side at once, as a pulled-out adapter would.
  void Vanish();

  // Every byte received so far, and the complete frames among them.
  [[nodiscard]] std::string ReceivedBytes() const;
  [[nodiscard]] std::vector<std::string> ReceivedFrames() const;
  [[nodiscard]] int RepliesSent() const;
  [[nodiscard]] bool Vanished() const;
  [[nodiscard]] std::uint8_t FreqCode() const;
  [[nodiscard]] std::uint8_t ModeFlags() const;

  // The thermometer's reading in 1/16 degree, its faults, and what "Set
  // Configuration" last wrote: TH, TL, configuration byte.
  void SetTemperature(std::int16_t sixteenths);
  void SetThermometerFaults(const ThermometerFaults& faults);
  [[nodiscard]] std::array<std::uint8_t, 3> ThermometerSettings() const;

  // A remote's code "arrives": in "Dectect IR code" mode the device sends its
  // timer counts; false (and nothing sent) in any other mode.
  bool CaptureIrCode();

  // Waits until `count` frames have come or the time is up; true when they came.
  bool WaitForFrames(std::size_t count, int timeout_ms) const;

  void Stop();

 private:
  void Run();
  void Answer(const std::string& frame, const Behaviour& behaviour);
  void WriteAll(const std::string& bytes);
  // Sleeps unless a stop or a vanish comes first; false when one came.
  bool Pause(int milliseconds);
  void CloseDeviceSide(bool drain);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  DeviceModel model_;
  Behaviour behaviour_;
  std::deque<std::string> unsolicited_;
  std::string received_;
  std::vector<std::string> frames_;
  int replies_ = 0;
  bool stopping_ = false;
  bool vanish_requested_ = false;
  bool vanished_ = false;

  int master_ = -1;
  // Keeps the line's settings, shows what is still unread, and holds the
  // terminal's number until the simulator stops.
  int own_slave_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::string slave_path_;
  std::string error_;
  std::thread thread_;
};

}  // namespace tavik::devsim
