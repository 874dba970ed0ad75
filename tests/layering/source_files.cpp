#include "layering/source_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace tavik::testing {

namespace fs = std::filesystem;

bool IsSourceFile(const fs::path& path) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".c"};
  return kExtensions.contains(path.extension().string());
}

bool IsSkippedFolder(const fs::path& folder) {
  return folder.filename().string().starts_with(".") || fs::exists(folder / "CMakeCache.txt");
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> SourceFilesBelow(const fs::path& dir) {
  std::vector<fs::path> files;
  for (auto entry = fs::recursive_directory_iterator(dir);
       entry != fs::recursive_directory_iterator(); ++entry) {
    if (entry->is_directory() && IsSkippedFolder(entry->path())) {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file() && IsSourceFile(entry->path()))
      files.push_back(entry->path().lexically_relative(dir));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tavik::testing
