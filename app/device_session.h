// The device session: the serial port, what it receives and the device's state
// as the program knows it, driven from the event loop. The port's descriptor is
// watched by a notifier; timers end a burst, end a reply wait and make the
// pauses of an opening and a stop. Qt Core only: it shows nothing itself and
// tells the windows what to show through its signals.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/received_text.h"
#include "base/settings.h"
#include "serial/port_error.h"
#include "serial/port_handle.h"
#include "serial/receive_buffer.h"

class QSocketNotifier;

namespace tavik {

inline constexpr int kReplyTimeoutMs = 3000;
// A reply is looked at no sooner than this after its frame went out.
inline constexpr int kReplyPollMs = 100;
// After a configured port is opened, before its stale input is thrown away.
inline constexpr int kSettleMs = 100;
// After the watch of a port ends, before it is closed or opened afresh.
inline constexpr int kStopWaitMs = 500;
// After "COM port opened", before the opening counts as done.
inline constexpr int kOpenedWaitMs = 1000;
inline constexpr const char* kBufferFullText = "Buffer full";

// When a burst of received bytes is over and becomes one log line: once the
// line has been quiet for `quiet_ms` after a byte, once the burst fills the
// receive buffer's capacity, or once `per_byte_ms` for every byte of that
// capacity has passed since its first byte (0: no overall limit).
struct BurstTiming {
  int quiet_ms = 100;
  int per_byte_ms = 1;
};

// One command frame and what its transaction waits for.
struct DeviceRequest {
  std::string frame;  // padded with zero bytes to 10
  std::uint8_t reply_length = 0;
  // How the reply's bytes are written in the log for the span of the
  // transaction; the mode in force is kept when none is given.
  std::optional<std::uint8_t> display_mode;
};

class DeviceSession final : public QObject {
  Q_OBJECT

 public:
  using Done = std::function<void()>;
  // `replied`: the reply had its length within the time.
  using ReplyDone = std::function<void(bool replied)>;
  // The settings file, asked afresh at every opening.
  using SettingsPath = std::function<std::string()>;

  explicit DeviceSession(SettingsPath settings_path, BurstTiming timing = {},
                         QObject* parent = nullptr);
  // Drops RTS, then DTR, and closes the port.
  ~DeviceSession() override;
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // The whole opening: the watch of the old port ends (and half a second
  // passes, once any port has been watched), the old port is closed, the one
  // the settings name is opened and configured, its stale input thrown away,
  // "COM port opened", and a second later `done`. A failure shows its box and
  // logs which port was tried; `done` runs then too.
  void Open(Done done);
  // The watch ends (half a second, as above), the port is closed, "COM port
  // closed" in every case, then `done`.
  void Close(Done done);
  // Opens the port first when none is open, writes the padded frame and waits
  // for the reply: `done` once it has its length, once 3 seconds have passed
  // ("Receive error!" and ReplyTimedOut), or at once when the write fails (its
  // box shown). The reply is in Received() when `done` runs.
  void Transact(DeviceRequest request, ReplyDone done);
  // Takes `port`, already opened and configured for `settings`, in place of
  // the port in use (closed at once), and goes on as an opening does.
  void Adopt(PortHandle port, const PortSettings& settings, Done done);
  // Sets a new baud rate on the port in use; the panel follows when it works.
  serial::PortFailure SetBaud(const std::string& device_path, std::int32_t baud);
  // Every step still to come is dropped without its `done`; for the end of
  // the program.
  void Abandon();

  [[nodiscard]] bool PortOpen() const { return port_open_; }
  [[nodiscard]] PortHandle Port() const { return port_; }
  [[nodiscard]] const ReceiveBuffer& Received() const { return buffer_; }
  [[nodiscard]] std::string SettingsFile() const { return settings_path_(); }

  // The carrier code and mode flags the program sends next; neither is saved,
  // every start begins with 38 kHz and no mode.
  [[nodiscard]] std::uint8_t CarrierCode() const { return carrier_code_; }
  void SetCarrierCode(std::uint8_t code) { carrier_code_ = code; }
  [[nodiscard]] std::uint8_t ModeFlags() const { return mode_flags_; }
  void SetModeFlags(std::uint8_t flags) { mode_flags_ = flags; }
  [[nodiscard]] std::uint8_t DisplayMode() const { return display_mode_; }
  void SetDisplayMode(std::uint8_t mode) { display_mode_ = mode; }

 signals:
  // A line for the log: "R: " and a burst, "S: 10B", "COM port opened", ...
  void LineLogged(const QString& line);
  // The text of an error box.
  void ErrorOccurred(const QString& text);
  // A reply wait ended without its reply; "Receive error!" is logged.
  void ReplyTimedOut();
  // A reply wait ended with its reply.
  void ReplyReceived();
  // The device behind the open port has gone; the port is closed.
  void PortLost(const QString& system_text);
  // The port panel's text: the device path and baud rate, or "closed".
  void PortShown(const QString& text);
  // The command panel's text: the last frame sent.
  void CommandShown(const QString& text);
  // A reply wait begins (true) or ends (false).
  void WaitingForReply(bool waiting);
  // A burst received while the mode flags ask for IR codes, without the bytes
  // a command still waited for: the timer counts of a captured code, two
  // bytes a count. Emitted after the burst's "R: " line.
  void IrCodeReceived(const QByteArray& counts);

 private:
  // Runs `step` after `milliseconds` unless Abandon() has run since.
  void After(int milliseconds, std::function<void()> step);
  // Ends the watch; `then` runs at once, or half a second later once any
  // port has been watched.
  void StopWatching(Done then);
  // Closes the port when one is held; true when a descriptor was released.
  bool ClosePort();
  void StartWatching(const PortSettings& settings, Done done);
  void Send(DeviceRequest request, ReplyDone done);
  void CheckReply();
  void EndReply(bool replied);
  void OnReadable();
  void EndBurst();
  void LosePort(PortHandle port, const std::string& system_text);
  void ShowPort(const QString& text);

  SettingsPath settings_path_;
  BurstTiming timing_;
  PortHandle port_;
  bool port_open_ = false;
  bool ever_watched_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
  ReceiveBuffer buffer_;
  std::array<std::uint8_t, ReceiveBuffer::kCapacity> burst_{};
  std::size_t burst_size_ = 0;
  QTimer quiet_timer_;
  QTimer burst_limit_timer_;
  QTimer resume_timer_;  // a wake-up that read nothing pauses the watch

  std::uint8_t carrier_code_ = 16;
  std::uint8_t mode_flags_ = 0;
  std::uint8_t display_mode_ = kDisplayHex;

  // The transaction waiting for its reply.
  struct PendingReply {
    std::uint8_t length = 0;
    bool polled = false;  // the first look, kReplyPollMs after the write, is past
    std::string dump;
    ReplyDone done;
  };
  std::optional<PendingReply> reply_;
  QTimer reply_timer_;
  std::uint64_t generation_ = 0;  // raised by Abandon()
};

}  // namespace tavik
