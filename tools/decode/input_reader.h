// Reading the command-line decoder's inputs: files, standard input, and
// checks that say why an input cannot be read.
#pragma once

#include <string>

namespace tavik::cli {

struct InputText {
  std::string content;
  std::string error;  // "Unable to read <input>: <reason>"; empty when read
};

// "-" is standard input. Directories and inputs larger than the limit are
// refused rather than read without end.
[[nodiscard]] InputText ReadInputText(const std::string& input);

// Empty when `path` is a regular file that opens for reading, else the reason
// as ReadInputText words it.
[[nodiscard]] std::string CheckRegularFile(const std::string& path);

}  // namespace tavik::cli
