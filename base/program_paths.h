// The program's own name and folder, from the path of the running program file.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Found once at start and handed to whoever needs them (the settings file, the
// file dialogs' first folder).
struct ProgramPaths {
  std::string dir;   // with its trailing separator
  std::string name;  // the file name cut before its last "."
};

// Both parts of an absolute program path; each is cut at 255 characters.
[[nodiscard]] ProgramPaths SplitProgramPath(std::string_view absolute_path);

// The running program's paths, from /proc/self/exe (falling back to argv0).
[[nodiscard]] ProgramPaths FindProgramPaths(std::string_view argv0);

}  // namespace tavik
