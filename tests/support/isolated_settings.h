// A settings file of its own for a test or benchmark process, in a fresh folder,
// that opens no port: a shown main window must not touch the machine's serial ports.
#pragma once

#include "base/program_paths.h"
#include "support/temp_dir.h"

namespace tavik::testing {

class IsolatedSettings {
 public:
  IsolatedSettings() {
    ProgramDir = dir_.path().string() + "/";
    ProgramName = "tavik";
    dir_.Write("tavik.ini", "[init]\nautoopen=0\n");
  }

 private:
  TempDir dir_;
};

}  // namespace tavik::testing
