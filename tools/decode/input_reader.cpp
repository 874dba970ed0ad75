// Inputs read in one piece, into one buffer of their size where it is known.
#include "tools/decode/input_reader.h"

#include <unistd.h>

namespace tavik::cli {

std::string UnableToRead(const std::string& input, const std::string& reason) {
  return "Unable to read " + input + ": " + reason;
}

FileText ReadInput(const std::string& input) {
  const bool standard_input = input == "-";
  FileText file = standard_input ? ReadDescriptor(STDIN_FILENO) : ReadRegularFile(input);
  if (!file.error.empty()) {
    file.error = UnableToRead(standard_input ? "standard input" : input, file.error);
  }
  return file;
}

}  // namespace tavik::cli
