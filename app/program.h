// The program's windows from start to end: made, shown, the message loop, and
// destroyed at the end.
#pragma once

#include <string>

namespace tavik {

// Makes the main window and the Decode Line window, shows the main window,
// opens `timing_file` once the loop runs (when not empty), runs the message
// loop until the program ends, and destroys every window. Returns the loop's
// exit code. Closing any other window never ends the program.
int RunWindows(const std::string& timing_file);

}  // namespace tavik
