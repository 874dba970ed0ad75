// One run of the program: its session and windows from start to end.
#include "app/program.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/lirc_commands.h"
#include "app/main_window.h"
#include "app/received_text.h"
#include "app/start_file.h"
#include "base/settings.h"
#include "ui/focus_ring.h"
#include "ui/prompts.h"
#include "windows/captures_window.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

// A received train as a row of the Captures window, its source the device's
// name ("lirc0"), its durations in milliseconds as every other capture's.
void AddReceivedTrain(CapturesWindow& captures, const ReceivedTrain& received) {
  std::vector<double> durations_ms;
  durations_ms.reserve(received.train.durations_us.size());
  for (const std::int32_t us : received.train.durations_us) durations_ms.push_back(us / 1000.0);
  std::optional<int> carrier_hz;
  if (received.train.carrier_hz) carrier_hz = static_cast<int>(*received.train.carrier_hz);
  const QString path = QString::fromStdString(received.device_path);
  captures.AddCapture(path.section(QLatin1Char('/'), -1), std::move(durations_ms), carrier_hz);
}

}  // namespace

Program::Program(const ProgramPaths& paths, Prompts& prompts, BurstTiming timing,
                 LircPlaces lirc_places)
    : Program(paths, nullptr, &prompts, timing, std::move(lirc_places)) {}

Program::Program(const ProgramPaths& paths, BurstTiming timing, LircPlaces lirc_places)
    : Program(paths, std::make_unique<QtPrompts>(QString::fromStdString(paths.dir)), nullptr,
              timing, std::move(lirc_places)) {}

Program::Program(const ProgramPaths& paths, std::unique_ptr<Prompts> own_prompts, Prompts* prompts,
                 BurstTiming timing, LircPlaces lirc_places)
    : own_prompts_(std::move(own_prompts)),
      prompts_(prompts != nullptr ? *prompts : *own_prompts_),
      session_(
          std::make_unique<DeviceSession>([paths] { return SettingsFilePath(paths); }, timing)),
      lirc_source_(std::make_unique<LircSource>(std::move(lirc_places))),
      decode_line_(std::make_unique<DecodeLineWindow>(prompts_)),
      captures_(std::make_unique<CapturesWindow>(*decode_line_, prompts_)),
      main_window_(std::make_unique<MainWindow>(*session_, *decode_line_, prompts_)) {
  QObject::connect(main_window_.get(), &MainWindow::CapturesRequested, captures_.get(),
                   &CapturesWindow::ShowAndRaise);
  // The device's captures in its IR-code mode, as the log shows their counts.
  QObject::connect(
      session_.get(), &DeviceSession::IrCodeReceived, captures_.get(),
      [this](const QByteArray& counts) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(counts.data());
        captures_->AddTimerData(
            QStringLiteral("device"),
            RenderReceivedBytes({bytes, static_cast<std::size_t>(counts.size())}, kDisplayHex));
      });
  // Every train of the Linux receiver is a capture too, under its device's name.
  QObject::connect(
      lirc_source_.get(), &LircSource::TrainReceived, captures_.get(),
      [this](const ReceivedTrain& received) { AddReceivedTrain(*captures_, received); });
  // Owned by the main window, whose Device menu it joins.
  new LircCommands(*main_window_, *decode_line_, *lirc_source_, *session_, prompts_);
}

Program::~Program() {
  session_->Abandon();
  main_window_.reset();
  captures_.reset();
  decode_line_.reset();
  lirc_source_.reset();
  session_.reset();
}

int Program::Run(const std::string& timing_file) {
  // The main window alone ends the program; the Decode Line and graph windows
  // only hide when closed, and the last of them closing ends nothing.
  QApplication::setQuitOnLastWindowClosed(false);
  UseFocusRings();
  main_window_->show();
  // The main window starts active, as on a desktop whose window manager does not
  // activate new windows by itself (a bare X server, for one).
  main_window_->activateWindow();
  if (!timing_file.empty()) {
    QTimer::singleShot(0, main_window_.get(), [this, timing_file] {
      OpenTimingFileAtStart(*decode_line_, prompts_, timing_file);
    });
  }
  return QApplication::exec();
}

void EndProgram(QWidget* closing) {
  // Qt's own quit asks the windows in no fixed order and gives up at the first
  // that refuses (a graph window only hides), which could leave the Decode Line
  // window open and the program running. Here every window is asked, so that it
  // keeps its place for the next start, and hidden when it stays open; then
  // nothing is left to refuse the end.
  std::vector<QPointer<QWidget>> open;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != closing && window->isVisible()) open.emplace_back(window);
  }
  for (const QPointer<QWidget>& window : open) {
    if (window) window->close();
    if (window) window->hide();
  }
  QCoreApplication::quit();
}

}  // namespace tavik
