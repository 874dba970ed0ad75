// Opening the timing file named on the command line: for now the program only
// starts; the Decode Line window takes the file over once its controls exist.
#include "app/start_file.h"

namespace tavik {

void OpenTimingFileAtStart(const std::string& path) {
  static_cast<void>(path);
}

}  // namespace tavik
