// The device session's steps: opening, closing, transactions, bursts and loss.
#include "app/device_session.h"

#include <QSocketNotifier>
#include <span>
#include <utility>

#include "device/frame.h"
#include "device/frequency_modes.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/serial_port.h"

namespace tavik {
namespace {

// A wake-up that finds nothing to read (a line that reports itself readable
// for ever) waits this long before the next look, as an idle poll did.
constexpr int kIdlePauseMs = 10;

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DeviceSession::DeviceSession(SettingsPath settings_path, BurstTiming timing, QObject* parent)
    : QObject(parent), settings_path_(std::move(settings_path)), timing_(timing) {
  // Qt's default timers may fire up to 5 % early; the waits here are promised
  // to last at least their time.
  for (QTimer* timer : {&quiet_timer_, &burst_limit_timer_, &resume_timer_, &reply_timer_}) {
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }
  connect(&quiet_timer_, &QTimer::timeout, this, &DeviceSession::EndBurst);
  connect(&burst_limit_timer_, &QTimer::timeout, this, &DeviceSession::EndBurst);
  connect(&resume_timer_, &QTimer::timeout, this, [this] {
    if (notifier_) notifier_->setEnabled(true);
  });
  connect(&reply_timer_, &QTimer::timeout, this, [this] { EndReply(false); });
}

DeviceSession::~DeviceSession() {
  notifier_.reset();
  (void)serial::SetModemLine(port_, serial::ModemLine::kRts, false);
  (void)serial::SetModemLine(port_, serial::ModemLine::kDtr, false);
  if (port_.Descriptor() >= 0) (void)serial::ClosePort(port_);
}

void DeviceSession::After(int milliseconds, std::function<void()> step) {
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, this,
                     [this, generation = generation_, step = std::move(step)] {
                       if (generation == generation_) step();
                     });
}

void DeviceSession::Abandon() {
  ++generation_;
  reply_.reset();
  reply_timer_.stop();
}

void DeviceSession::ShowPort(const QString& text) {
  emit PortShown(text);
}

// --- Opening and closing ---------------------------------------------------

void DeviceSession::StopWatching(Done then) {
  EndBurst();
  notifier_.reset();
  resume_timer_.stop();
  if (!ever_watched_) {
    then();
    return;
  }
  After(kStopWaitMs, std::move(then));
}

bool DeviceSession::ClosePort() {
  notifier_.reset();
  if (port_.Descriptor() < 0) return false;
  // Once close() has run the descriptor is gone, even when the system reports
  // an error, and its number may already be reused.
  (void)serial::ClosePort(port_);
  port_ = PortHandle();
  return true;
}

void DeviceSession::Open(Done done) {
  StopWatching([this, done = std::move(done)] {
    ClosePort();
    ShowPort(QStringLiteral("closed"));
    const std::string settings_path = settings_path_();
    const PortSettings settings = ReadPortSettings(settings_path);
    const auto show_error = [this](const std::string& text) { emit ErrorOccurred(FromUtf8(text)); };
    if (const auto error = ConfigurePort(settings, port_, show_error)) {
      emit LineLogged(
          FromUtf8(OpenFailureLine(DevicePathForPortName(settings.port), settings_path, *error)));
      done();
      return;
    }
    StartWatching(settings, done);
  });
}

void DeviceSession::Adopt(PortHandle port, const PortSettings& settings, Done done) {
  EndBurst();
  ClosePort();
  port_ = port;
  StartWatching(settings, std::move(done));
}

serial::PortFailure DeviceSession::SetBaud(const std::string& device_path, std::int32_t baud) {
  if (auto error = serial::SetRawLine(port_, baud)) return error;
  ShowPort(FromUtf8(device_path + " " + std::to_string(baud) + " baud"));
  return std::nullopt;
}

void DeviceSession::StartWatching(const PortSettings& settings, Done done) {
  const PortHandle port = port_;
  After(kSettleMs, [this, port, settings, done = std::move(done)] {
    if (port != port_) {  // replaced meanwhile
      done();
      return;
    }
    FlushInput(port_);
    buffer_.Clear();
    burst_size_ = 0;
    notifier_ = std::make_unique<QSocketNotifier>(port_.Descriptor(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &DeviceSession::OnReadable);
    ever_watched_ = true;
    port_open_ = true;
    ShowPort(FromUtf8(DevicePathForPortName(settings.port) + " " + std::to_string(settings.baud) +
                      " baud"));
    emit LineLogged(QStringLiteral("COM port opened"));
    After(kOpenedWaitMs, done);
  });
}

void DeviceSession::Close(Done done) {
  StopWatching([this, done = std::move(done)] {
    if (ClosePort()) port_open_ = false;
    ShowPort(QStringLiteral("closed"));
    emit LineLogged(QStringLiteral("COM port closed"));
    done();
  });
}

void DeviceSession::LosePort(PortHandle port, const std::string& system_text) {
  // A loss reported for a port that has since been closed or replaced is old news.
  if (port != port_ || port.Descriptor() < 0) return;
  EndBurst();
  emit LineLogged(FromUtf8("COM port lost: " + system_text));
  if (ClosePort()) port_open_ = false;
  resume_timer_.stop();
  ShowPort(QStringLiteral("closed"));
  emit PortLost(FromUtf8(system_text));
  // No reply can come any more.
  if (reply_) EndReply(false);
}

// --- Transactions -----------------------------------------------------------

void DeviceSession::Transact(DeviceRequest request, ReplyDone done) {
  if (request.display_mode) {
    const std::uint8_t saved = display_mode_;
    display_mode_ = *request.display_mode;
    done = [this, saved, done = std::move(done)](bool replied) {
      display_mode_ = saved;
      done(replied);
    };
  }
  emit CommandShown(QString());
  if (port_open_) {
    Send(std::move(request), std::move(done));
    return;
  }
  // The frame goes out whatever the opening's outcome; a failed one leaves
  // nothing to write to, and the write says so in its box.
  Open([this, request = std::move(request), done = std::move(done)]() mutable {
    Send(std::move(request), std::move(done));
  });
}

void DeviceSession::Send(DeviceRequest request, ReplyDone done) {
  const std::string frame = PadFrame(std::move(request.frame));
  emit CommandShown(QStringLiteral("Sending data..."));
  const QString dump = FromUtf8(FrameDump(frame));
  emit LineLogged(FromUtf8("S: " + std::to_string(frame.size()) + "B"));
  buffer_.Clear();
  const PortHandle port = port_;
  if (const auto error = serial::WritePort(port, frame)) {
    emit ErrorOccurred(FromUtf8(PortErrorBoxText(*error)));
    if (error->DeviceGone()) LosePort(port, error->SystemText());
    emit CommandShown(dump);
    done(false);
    return;
  }
  reply_ = PendingReply{request.reply_length, false, dump.toStdString(), std::move(done)};
  emit WaitingForReply(true);
  reply_timer_.start(kReplyTimeoutMs);
  After(kReplyPollMs, [this] {
    if (!reply_) return;
    reply_->polled = true;
    CheckReply();
  });
}

void DeviceSession::CheckReply() {
  if (reply_ && reply_->polled && buffer_.Count() >= reply_->length) EndReply(true);
}

void DeviceSession::EndReply(bool replied) {
  if (!reply_) return;
  PendingReply reply = std::move(*reply_);
  reply_.reset();
  reply_timer_.stop();
  emit WaitingForReply(false);
  if (replied) {
    emit ReplyReceived();
  } else {
    emit LineLogged(QStringLiteral("Receive error!"));
    emit ReplyTimedOut();
  }
  emit CommandShown(FromUtf8(reply.dump));
  reply.done(replied);
}

// --- Receiving --------------------------------------------------------------

void DeviceSession::OnReadable() {
  const PortHandle port = port_;
  const std::span<std::uint8_t> room(burst_.data() + burst_size_, burst_.size() - burst_size_);
  const auto read = serial::ReadAvailable(port, room);
  if (!read) {
    if (read.error().DeviceGone()) {
      LosePort(port, read.error().SystemText());
    } else if (notifier_) {
      notifier_->setEnabled(false);
      resume_timer_.start(kIdlePauseMs);
    }
    return;
  }
  if (*read == 0) {
    // Readable yet empty: a hung-up line tells which it is by its status.
    const auto waiting = serial::BytesWaiting(port);
    if (!waiting && waiting.error().DeviceGone()) {
      LosePort(port, waiting.error().SystemText());
    } else if (notifier_) {
      notifier_->setEnabled(false);
      resume_timer_.start(kIdlePauseMs);
    }
    return;
  }
  if (burst_size_ == 0 && timing_.per_byte_ms > 0)
    burst_limit_timer_.start(timing_.per_byte_ms * static_cast<int>(burst_.size()));
  burst_size_ += *read;
  if (burst_size_ == burst_.size()) {
    EndBurst();
    return;
  }
  quiet_timer_.start(timing_.quiet_ms);
}

void DeviceSession::EndBurst() {
  quiet_timer_.stop();
  burst_limit_timer_.stop();
  if (burst_size_ == 0) return;
  const std::span<const std::uint8_t> bytes(burst_.data(), burst_size_);
  burst_size_ = 0;
  if (buffer_.WouldOverflow(bytes.size()))
    emit LineLogged(QStringLiteral("R: ") + QLatin1String(kBufferFullText));
  // The line is logged before the bytes are stored: a command that sees its
  // reply complete always finds the reply's line in the log too.
  emit LineLogged(FromUtf8("R: " + RenderReceivedBytes(bytes, display_mode_)));
  // The bytes a command waits for are its reply; in the IR-code mode the rest
  // is a captured code (the mode's own acknowledgement can share its burst).
  std::size_t awaited = 0;
  if (reply_ && buffer_.Count() < reply_->length)
    awaited = static_cast<std::size_t>(reply_->length - buffer_.Count());
  QByteArray counts;
  if ((mode_flags_ & kDetectIrCodeBits) != 0 && bytes.size() > awaited) {
    counts = QByteArray(reinterpret_cast<const char*>(bytes.data() + awaited),
                        static_cast<qsizetype>(bytes.size() - awaited));
  }
  buffer_.Store(bytes);
  CheckReply();
  if (!counts.isEmpty()) emit IrCodeReceived(counts);
}

}  // namespace tavik
