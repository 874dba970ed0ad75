// The program's windows from start to end: made, shown, the message loop, and
// the end that closing the main window brings, whatever other window is open.
#pragma once

#include <string>

class QWidget;

namespace tavik {

// Makes the main window and the Decode Line window, shows the main window,
// opens `timing_file` once the loop runs (when not empty), runs the message
// loop until the program ends, and destroys every window. Returns the loop's
// exit code. Closing any other window never ends the program.
int RunWindows(const std::string& timing_file);

// Ends the program as the main window `closing` closes: every wait returns,
// every other window is closed (a window that refuses is hidden), and the
// message loop ends. Window thread only.
void EndProgram(QWidget* closing);

}  // namespace tavik
