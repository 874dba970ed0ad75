// Test entry point for window tests: one QApplication on the offscreen platform,
// a settings file that opens no port and a configuration folder of its own.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/isolated_settings.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);

  // Tests that want a port write their own settings file; this one is made
  // now, so that every test finds the configuration folder moved.
  (void)tavik::testing::TestPaths();

  return RUN_ALL_TESTS();
}
