// Program start: name and folder, the two windows, the message loop.
#include <QApplication>

#include "app/main_window.h"
#include "base/program_paths.h"
#include "decode/decode_line_window.h"

int main(int argc, char* argv[]) {
  tavik::InitProgramPaths(argc > 0 ? argv[0] : "tavik");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavik"));
  QApplication::setQuitOnLastWindowClosed(false);

  tavik::Form1 = new tavik::TForm1;
  tavik::Form3 = new tavik::TForm3;
  tavik::Form1->show();
  // The main window starts active, as on a desktop whose window manager does not
  // activate new windows by itself (a bare X server, for one).
  tavik::Form1->activateWindow();
  const int result = QApplication::exec();

  // The Decode Line window goes first; the main window's destruction releases the port.
  delete tavik::Form3;
  tavik::Form3 = nullptr;
  delete tavik::Form1;
  tavik::Form1 = nullptr;
  return result;
}
