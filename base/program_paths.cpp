// The program's own folder and name.
#include "base/program_paths.h"

#include <filesystem>
#include <system_error>

namespace tavik {
namespace {
constexpr std::size_t kMaxPathPart = 255;
}

ProgramPaths SplitProgramPath(std::string_view absolute_path) {
  const auto slash = absolute_path.rfind('/');
  std::string_view dir = slash == std::string_view::npos ? "" : absolute_path.substr(0, slash + 1);
  std::string_view file = absolute_path.substr(dir.size());
  if (const auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
  return {std::string(dir.substr(0, kMaxPathPart)), std::string(file.substr(0, kMaxPathPart))};
}

ProgramPaths FindProgramPaths(std::string_view argv0) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = std::filesystem::absolute(std::filesystem::path(argv0), error);
  return SplitProgramPath(exe.string());
}

}  // namespace tavik
