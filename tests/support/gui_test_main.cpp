// Test entry point for window tests (see gui_tests.h).
#include "support/gui_tests.h"

int main(int argc, char* argv[]) {
  return tavik::testing::RunGuiTests(argc, argv);
}
