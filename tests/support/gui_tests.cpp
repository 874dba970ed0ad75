#include "support/gui_tests.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "support/isolated_settings.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Qt's own thread pool (drawing, fonts, image conversion) runs in libraries
// built without the sanitizer, whose accesses it cannot follow; the program's
// own stay watched. Every window test program takes this setting.
extern "C" const char* __tsan_default_options() {
  return "ignore_noninstrumented_modules=1";
}
#endif
#endif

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
