// The program's windows from start to end.
#include "app/program.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/start_file.h"
#include "ui/focus_ring.h"
#include "ui/wait.h"
#include "windows/decode_line_window.h"

namespace tavik {

int RunWindows(const std::string& timing_file) {
  // The main window alone ends the program; the Decode Line and graph windows
  // only hide when closed, and the last of them closing ends nothing.
  QApplication::setQuitOnLastWindowClosed(false);
  UseFocusRings();
  Form1 = new TForm1;
  auto decode_line = std::make_unique<DecodeLineWindow>();
  Form1->SetDecodeLineWindow(decode_line.get());
  Form1->show();
  // The main window starts active, as on a desktop whose window manager does not
  // activate new windows by itself (a bare X server, for one).
  Form1->activateWindow();
  if (!timing_file.empty()) {
    QTimer::singleShot(0, Form1, [&decode_line, timing_file] {
      OpenTimingFileAtStart(*decode_line, timing_file);
    });
  }
  const int result = QApplication::exec();

  // The Decode Line window, and with it every graph window, goes first; the
  // main window's destruction releases the port.
  Form1->SetDecodeLineWindow(nullptr);
  decode_line.reset();
  delete Form1;
  Form1 = nullptr;
  return result;
}

void EndProgram(QWidget* closing) {
  // A command waiting for its reply must not hold up the end.
  EndWaits();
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
