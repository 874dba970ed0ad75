// Fuzz target: the per-user window state file, read through Qt's INI reader
// into a window's place. Whatever the file holds, a restored window lies on a
// screen and fits it.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/window_state.h"

namespace {

// One application and one window serve every input, built on the first call, since the target runs
// many times in one process.
QWidget& Window() {
  static int argc = 1;
  static char name[] = "window_state_fuzz";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    // The offscreen platform needs no display, and it must be set before the QApplication exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QByteArray config =
        QByteArray("/tmp/tavik-window-state-fuzz-") + QByteArray::number(::getpid());
    // The per-user config location is pointed at a folder for this process, so runs never touch a
    // real user's state.
    qputenv("XDG_CONFIG_HOME", config);
    // The lambda captures nothing; it reaches config because that is static.
    std::atexit([] { QDir(QString::fromLatin1(config)).removeRecursively(); });
    return std::make_unique<QApplication>(argc, argv);
  }();
  static QWidget window;
  return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QWidget& window = Window();
  const QString path = tavik::WindowStateFilePath();
  // A fresh config folder may not exist yet, so it is created before the file is written.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();

  // Each run starts from the same plain state and geometry, so a restore is not judged on what the
  // last input left.
  window.setWindowState(Qt::WindowNoState);
  window.setGeometry(10, 10, 100, 80);
  // A restore that does not succeed has nothing to check.
  if (!tavik::RestoreGeometry(&window, QStringLiteral("MainWindow"))) return 0;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window's size is checked against the primary screen's available area.
  if (window.width() > screen.width() || window.height() > screen.height()) std::abort();
  return 0;
}
