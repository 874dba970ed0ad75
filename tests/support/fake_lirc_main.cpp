// The main of test programs that talk to the fake lirc device in their own
// process (see fake_lirc_preload.h).
#include <gtest/gtest.h>

#include "support/fake_lirc_preload.h"

int main(int argc, char** argv) {
  tavik::testing::StartAgainWithFakeLirc(argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
