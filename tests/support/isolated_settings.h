// A settings file of its own for a test or benchmark process, in a fresh folder,
// that opens no port: a shown main window must not touch the machine's serial ports.
// The per-user configuration folder (window state) moves into the same folder,
// so that no test ever reads or writes the real user's files.
#pragma once

#include <cstdlib>

#include "base/program_paths.h"
#include "support/temp_dir.h"

namespace tavik::testing {

class IsolatedSettings {
 public:
  IsolatedSettings() {
    dir_.Write("tavik.ini", "[init]\nautoopen=0\n");
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
  }

  // A program called "tavik" in the folder, beside its settings file.
  [[nodiscard]] ProgramPaths Paths() const { return {dir_.path().string() + "/", "tavik"}; }

 private:
  TempDir dir_;
};

// The paths of the process's one IsolatedSettings, made at the first call.
inline const ProgramPaths& TestPaths() {
  static const IsolatedSettings settings;
  static const ProgramPaths paths = settings.Paths();
  return paths;
}

}  // namespace tavik::testing
