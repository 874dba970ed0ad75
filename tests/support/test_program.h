// A run of the program as a window test makes it: the test program's settings
// folder, and prompts of its own that fail the test on any box or file dialog
// nobody expected (`program.prompts` takes recorders).
#pragma once

#include "app/program.h"
#include "support/box_recorder.h"
#include "support/isolated_settings.h"

namespace tavik::testing {

// Made before the Program that refers to it.
struct ProgramPrompts {
  FakePrompts prompts;
};

class TestProgram : public ProgramPrompts, public Program {
 public:
  explicit TestProgram(BurstTiming timing = {}) : Program(TestPaths(), prompts, timing) {}
};

}  // namespace tavik::testing
