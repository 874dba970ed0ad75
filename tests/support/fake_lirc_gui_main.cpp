// The main of window test programs that talk to the fake lirc device in their
// own process: the preload library first, then the window tests as every
// window test program runs them.
#include "support/fake_lirc_preload.h"
#include "support/gui_tests.h"

int main(int argc, char* argv[]) {
  tavik::testing::StartAgainWithFakeLirc(argv);
  return tavik::testing::RunGuiTests(argc, argv);
}
