// Test entry point for window tests: one QApplication on the offscreen platform,
// a settings file that opens no port, and no real message box ever.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/program_paths.h"
#include "support/box_recorder.h"
#include "support/temp_dir.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);

  // A window shown by a test must not open whatever serial port the machine has;
  // tests that want a port write their own settings file.
  const tavik::testing::TempDir settings_dir;
  tavik::ProgramDir = settings_dir.path().string() + "/";
  tavik::ProgramName = "tavik";
  settings_dir.Write("tavik.ini", "[init]\nautoopen=0\n");
  tavik::testing::FailOnUnexpectedBoxes();

  return RUN_ALL_TESTS();
}
