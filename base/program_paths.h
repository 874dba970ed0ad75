// The program's own name and folder, from the path of the running program file.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Folder with its trailing separator, and the file name cut before its last ".".
inline std::string ProgramDir;
inline std::string ProgramName;

struct ProgramPaths {
  std::string dir;
  std::string name;
};

// Both parts of an absolute program path; each is cut at 255 characters.
[[nodiscard]] ProgramPaths SplitProgramPath(std::string_view absolute_path);

// Sets ProgramDir and ProgramName from /proc/self/exe (falling back to argv0).
void InitProgramPaths(std::string_view argv0);

}  // namespace tavik
