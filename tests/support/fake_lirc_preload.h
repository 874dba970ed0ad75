// For test programs that talk to the fake lirc device in their own process:
// the preload library must be loaded before anything else, so a program
// started without it starts itself again with it.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tavik::testing {

inline void StartAgainWithFakeLirc([[maybe_unused]] char** argv) {
#ifndef TAVIK_PROGRAM_RUNNER
  if (dlsym(RTLD_DEFAULT, "tavik_fake_lirc_present") == nullptr &&
      std::getenv("TAVIK_FAKE_LIRC_STARTED_AGAIN") == nullptr) {
    ::setenv("TAVIK_FAKE_LIRC_STARTED_AGAIN", "1", 1);
    const char* before = std::getenv("LD_PRELOAD");
    std::string preload = TAVIK_FAKE_LIRC_PATH;
    if (before != nullptr && *before != '\0') preload += std::string(":") + before;
    ::setenv("LD_PRELOAD", preload.c_str(), 1);
    ::execv("/proc/self/exe", argv);
  }
#endif
}

}  // namespace tavik::testing
