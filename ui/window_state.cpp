// Saving and restoring window geometry and the file dialogs' folders through
// QSettings on an explicit file.
#include "ui/window_state.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace tavik {
namespace {

// A window counts as on screen when this much of its top edge lies on one screen.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 24;
// Larger sizes are a damaged file, not a window.
constexpr int kMaxExtent = 100'000;
const QString kFileDialogsGroup = QStringLiteral("FileDialogs");
const QString kLastOpenedKey = QStringLiteral("LastOpened");

struct SavedGeometry {
  QRect rect;
  bool maximized = false;
};

std::optional<int> ReadInt(const QSettings& settings, const QString& name) {
  bool ok = false;
  const int value = settings.value(name).toInt(&ok);
  if (!ok || value < -kMaxExtent || value > kMaxExtent) return std::nullopt;
  return value;
}

std::optional<SavedGeometry> Load(const QString& key) {
  QSettings settings(WindowStateFilePath(), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return std::nullopt;
  settings.beginGroup(key);
  const auto x = ReadInt(settings, QStringLiteral("x"));
  const auto y = ReadInt(settings, QStringLiteral("y"));
  const auto width = ReadInt(settings, QStringLiteral("width"));
  const auto height = ReadInt(settings, QStringLiteral("height"));
  const auto maximized = ReadInt(settings, QStringLiteral("maximized"));
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return SavedGeometry{QRect(*x, *y, *width, *height), maximized.value_or(0) != 0};
}

// The screen that shows enough of the window's top edge, where a user grabs it,
// or none.
const QScreen* ScreenShowing(const QRect& rect) {
  const QRect top_edge(rect.x(), rect.y(), rect.width(), kGrabHeight);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = top_edge & screen->availableGeometry();
    if (shown.width() >= std::min(kGrabWidth, rect.width()) &&
        shown.height() >= std::min(kGrabHeight, rect.height()))
      return screen;
  }
  return nullptr;
}

QString ReadFileDialogValue(const QString& key) {
  QSettings settings(WindowStateFilePath(), QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return {};
  settings.beginGroup(kFileDialogsGroup);
  return settings.value(key).toString();
}

void KeepFileDialogValue(const QString& key, const QString& value) {
  QSettings settings(WindowStateFilePath(), QSettings::IniFormat);
  settings.beginGroup(kFileDialogsGroup);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
}

}  // namespace

QString WindowStateFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tavik/window-state.ini");
}

bool RestoreGeometry(QWidget* window, const QString& key) {
  const std::optional<SavedGeometry> saved = Load(key);
  if (!saved) return false;
  const QScreen* screen = ScreenShowing(saved->rect);
  if (!screen) return false;
  // A window left on a larger screen shrinks to fit the one it comes back on.
  QRect rect = saved->rect;
  rect.setSize(rect.size().boundedTo(screen->availableGeometry().size()));
  window->setGeometry(rect);
  if (saved->maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
  return true;
}

void SaveGeometry(const QWidget* window, const QString& key) {
  const bool maximized = window->isMaximized();
  // A maximized window keeps the size it returns to.
  const QRect rect = maximized && window->normalGeometry().isValid() ? window->normalGeometry()
                                                                     : window->geometry();
  QSettings settings(WindowStateFilePath(), QSettings::IniFormat);
  settings.beginGroup(key);
  settings.setValue(QStringLiteral("x"), rect.x());
  settings.setValue(QStringLiteral("y"), rect.y());
  settings.setValue(QStringLiteral("width"), rect.width());
  settings.setValue(QStringLiteral("height"), rect.height());
  settings.setValue(QStringLiteral("maximized"), maximized ? 1 : 0);
  settings.endGroup();
  settings.sync();
}

QString LastFileFolder(const QString& file_type) {
  const QString folder = ReadFileDialogValue(file_type);
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void KeepFileFolder(const QString& file_type, const QString& folder) {
  KeepFileDialogValue(file_type, folder);
}

QString LastOpenedFile() {
  return ReadFileDialogValue(kLastOpenedKey);
}

void KeepOpenedFile(const QString& path) {
  KeepFileDialogValue(kLastOpenedKey, path);
}

}  // namespace tavik
