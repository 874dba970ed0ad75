// Reading the command-line decoder's inputs through the program's file
// routines, so a directory, a FIFO or an input above the size limit is refused
// with the reason instead of read as an empty text or without end.
#pragma once

#include <string>

#include "base/regular_file.h"

namespace tavik::cli {

// "-" is standard input; anything else must be a regular file. On failure
// `error` holds the whole message (see UnableToRead).
[[nodiscard]] FileText ReadInput(const std::string& input);

// "Unable to read <input>: <reason>".
[[nodiscard]] std::string UnableToRead(const std::string& input, const std::string& reason);

}  // namespace tavik::cli
