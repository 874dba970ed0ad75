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
    ProgramDir = dir_.path().string() + "/";
    ProgramName = "tavik";
    dir_.Write("tavik.ini", "[init]\nautoopen=0\n");
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
  }

 private:
  TempDir dir_;
};

}  // namespace tavik::testing
