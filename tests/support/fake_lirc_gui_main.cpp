// The main of window test programs that talk to the fake lirc device in their
// own process: the preload library first, then the window tests' own setting.
#include "support/fake_lirc_preload.h"
#include "support/gui_tests.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Qt's own thread pool (drawing, fonts) runs in libraries built without the
// sanitizer, whose accesses it cannot follow; the program's own stay watched.
extern "C" const char* __tsan_default_options() {
  return "ignore_noninstrumented_modules=1";
}
#endif
#endif

int main(int argc, char* argv[]) {
  tavik::testing::StartAgainWithFakeLirc(argv);
  return tavik::testing::RunGuiTests(argc, argv);
}
