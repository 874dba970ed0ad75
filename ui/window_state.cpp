// Saving and restoring window geometry, and the file dialogs' folders, in an
// INI file. The file is read and
// replaced only when it is a regular file (a FIFO would block the start, a
// device would be read or written), as the settings file is.
#include "ui/window_state.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "base/ini_file.h"
#include "base/number_format.h"

namespace tavik {
namespace {

// A window counts as on screen when this much of its top edge lies on one screen.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 24;
// Larger sizes are a damaged file, not a window.
constexpr int kMaxExtent = 100'000;
constexpr const char* kFileDialogsGroup = "FileDialogs";
constexpr const char* kLastOpenedKey = "LastOpened";

struct SavedGeometry {
  QRect rect;
  bool maximized = false;
};

std::string StateFile() {
  return QFile::encodeName(WindowStateFilePath()).toStdString();
}

std::optional<int> ReadInt(const IniFile& ini, const std::string& key, const char* name) {
  const auto text = ini.Read(key, name);
  if (!text) return std::nullopt;
  const auto value = ParseIniInteger(*text);
  if (!value || *value < -kMaxExtent || *value > kMaxExtent) return std::nullopt;
  return *value;
}

std::optional<SavedGeometry> Load(const QString& window) {
  // A missing file, or anything but a readable regular file, reads as empty.
  const IniFile ini = IniFile::Load(StateFile());
  const std::string key = window.toStdString();
  const auto x = ReadInt(ini, key, "x");
  const auto y = ReadInt(ini, key, "y");
  const auto width = ReadInt(ini, key, "width");
  const auto height = ReadInt(ini, key, "height");
  const auto maximized = ReadInt(ini, key, "maximized");
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return SavedGeometry{QRect(*x, *y, *width, *height), maximized.value_or(0) != 0};
}

// Other keys and lines of the file are kept; a state file that exists but is
// no readable regular file is left alone rather than replaced. Failures are
// passed over: what the user left is a convenience, never worth a message.
void UpdateStateFile(const std::function<void(IniFile&)>& update) {
  const std::string path = StateFile();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  (void)UpdateIniFile(path, update);
}

QString ReadFileDialogValue(const std::string& key) {
  return QString::fromStdString(
      IniFile::Load(StateFile()).ReadString(kFileDialogsGroup, key, std::string_view()));
}

void KeepFileDialogValue(const std::string& key, const QString& value) {
  UpdateStateFile([&](IniFile& ini) { ini.Write(kFileDialogsGroup, key, value.toStdString()); });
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

}  // namespace

QString WindowStateFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tavik/window-state.ini");
}

bool RestoreGeometry(QWidget* window, const QString& key) {
  const std::optional<SavedGeometry> saved = Load(key);
  if (!saved) return false;
  // Smaller than the window can be: a damaged state, not a size the user chose.
  if (saved->rect.width() < window->minimumWidth() ||
      saved->rect.height() < window->minimumHeight())
    return false;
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
  const std::string group = key.toStdString();
  UpdateStateFile([&](IniFile& ini) {
    ini.Write(group, "x", std::to_string(rect.x()));
    ini.Write(group, "y", std::to_string(rect.y()));
    ini.Write(group, "width", std::to_string(rect.width()));
    ini.Write(group, "height", std::to_string(rect.height()));
    ini.Write(group, "maximized", maximized ? "1" : "0");
  });
}

QString LastFileFolder(const QString& file_type) {
  const QString folder = ReadFileDialogValue(file_type.toStdString());
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void KeepFileFolder(const QString& file_type, const QString& folder) {
  KeepFileDialogValue(file_type.toStdString(), folder);
}

QString LastOpenedFile() {
  return ReadFileDialogValue(kLastOpenedKey);
}

void KeepOpenedFile(const QString& path) {
  KeepFileDialogValue(kLastOpenedKey, path);
}

}  // namespace tavik
