// One run of the program: its session and windows from start to end.
#include "app/program.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/start_file.h"
#include "base/settings.h"
#include "ui/focus_ring.h"
#include "ui/prompts.h"
#include "windows/decode_line_window.h"

namespace tavik {

Program::Program(const ProgramPaths& paths, Prompts& prompts, BurstTiming timing)
    : Program(paths, nullptr, &prompts, timing) {}

Program::Program(const ProgramPaths& paths, BurstTiming timing)
    : Program(paths, std::make_unique<QtPrompts>(QString::fromStdString(paths.dir)), nullptr,
              timing) {}

Program::Program(const ProgramPaths& paths, std::unique_ptr<Prompts> own_prompts, Prompts* prompts,
                 BurstTiming timing)
    : own_prompts_(std::move(own_prompts)),
      prompts_(prompts != nullptr ? *prompts : *own_prompts_),
      session_(
          std::make_unique<DeviceSession>([paths] { return SettingsFilePath(paths); }, timing)),
      decode_line_(std::make_unique<DecodeLineWindow>(prompts_)),
      main_window_(std::make_unique<MainWindow>(*session_, *decode_line_, prompts_)) {}

Program::~Program() {
  session_->Abandon();
  main_window_.reset();
  decode_line_.reset();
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
