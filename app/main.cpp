// Program start: the command line, name and folder, the two windows, the message loop.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/start_file.h"
#include "base/program_paths.h"
#include "ui/focus_ring.h"
#include "windows/decode_line_window.h"

namespace {

constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char* argv[]) {
  // Answered before Qt starts, so --help and --version need no display.
  const tavik::StartOptions options =
      tavik::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (options.action) {
    case tavik::StartAction::kHelp:
      std::fputs(tavik::kTavikUsage, stdout);
      return 0;
    case tavik::StartAction::kVersion:
      std::printf("tavik %s\n", TAVIK_VERSION);
      return 0;
    case tavik::StartAction::kUsageError:
      std::fprintf(stderr, "tavik: %s\n%s", options.problem.c_str(), tavik::kTavikUsage);
      return kExitUsage;
    case tavik::StartAction::kRun:
      break;
  }

  tavik::InitProgramPaths(argc > 0 ? argv[0] : "tavik");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavik"));
  QApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));
  // Ties the windows to the installed desktop entry and icon; nothing when not installed.
  QGuiApplication::setDesktopFileName(QStringLiteral("tavik"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tavik")));
  QApplication::setQuitOnLastWindowClosed(false);
  tavik::UseFocusRings();

  tavik::Form1 = new tavik::TForm1;
  tavik::Form3 = new tavik::TForm3;
  tavik::Form1->show();
  // The main window starts active, as on a desktop whose window manager does not
  // activate new windows by itself (a bare X server, for one).
  tavik::Form1->activateWindow();
  if (!options.timing_file.empty()) {
    QTimer::singleShot(0, [&options] { tavik::OpenTimingFileAtStart(options.timing_file); });
  }
  const int result = QApplication::exec();

  // The Decode Line window goes first; the main window's destruction releases the port.
  delete tavik::Form3;
  tavik::Form3 = nullptr;
  delete tavik::Form1;
  tavik::Form1 = nullptr;
  return result;
}
