// Opening the timing file named on the command line once the windows exist.
#pragma once

#include <string>

namespace tavik {

class DecodeLineWindow;
class Prompts;

// Called once from the running message loop, after the main window is shown.
// `window` shown, the file loaded as "Open Graph" loads a
// file the user picked, its graph opened when its result text is not empty; a
// file that does not exist or cannot be read gets a clear error box and the
// program runs on.
void OpenTimingFileAtStart(DecodeLineWindow& window, Prompts& prompts, const std::string& path);

}  // namespace tavik
