// Runs a window test program's tests: one QApplication on the offscreen
// platform, a settings file that opens no port, a configuration folder of its
// own, and no real message box or file dialog ever.
#pragma once

namespace tavik::testing {

int RunGuiTests(int argc, char* argv[]);

}  // namespace tavik::testing
