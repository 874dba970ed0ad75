#include "support/gui_tests.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "support/isolated_settings.h"

namespace tavik::testing {

int RunGuiTests(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);

  // Tests that want a port write their own settings file; this one is made
  // now, so that every test finds the configuration folder moved.
  (void)TestPaths();

  return RUN_ALL_TESTS();
}

}  // namespace tavik::testing
