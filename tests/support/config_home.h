// A per-user configuration folder of its own for as long as it lives: the
// window-state file a test writes starts empty and is gone afterwards.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string>

#include "support/temp_dir.h"

namespace tavik::testing {

class ConfigHome {
 public:
  ConfigHome() : saved_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path().string()));
  }
  ~ConfigHome() { qputenv("XDG_CONFIG_HOME", saved_); }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

  [[nodiscard]] const TempDir& dir() const { return dir_; }
  [[nodiscard]] std::string StateFile() const { return dir_.File("tavik/window-state.ini"); }

 private:
  TempDir dir_;
  QByteArray saved_;
};

}  // namespace tavik::testing
