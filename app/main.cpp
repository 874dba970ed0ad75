// Program start: the command line, name and folder, then the windows until the end.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "base/text.h"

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
      std::fprintf(stderr, "tavik: %s\n%s", tavik::EscapeControls(options.problem).c_str(),
                   tavik::kTavikUsage);
      return kExitUsage;
    case tavik::StartAction::kRun:
      break;
  }

  const tavik::ProgramPaths paths = tavik::FindProgramPaths(argc > 0 ? argv[0] : "tavik");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavik"));
  QApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));
  // Ties the windows to the installed desktop entry and icon; nothing when not installed.
  QGuiApplication::setDesktopFileName(QStringLiteral("tavik"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tavik")));
  tavik::Program program(paths);
  return program.Run(options.timing_file);
}
