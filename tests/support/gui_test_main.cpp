// Test entry point for window tests: one QApplication on the offscreen platform,
// a settings file that opens no port, a configuration folder of its own, and no
// real message box or file dialog ever.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/box_recorder.h"
#include "support/file_dialog_recorder.h"
#include "support/isolated_settings.h"

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);

  // Tests that want a port write their own settings file.
  const tavik::testing::IsolatedSettings settings;
  tavik::testing::FailOnUnexpectedBoxes();
  tavik::testing::FailOnUnexpectedFileDialogs();

  return RUN_ALL_TESTS();
}
