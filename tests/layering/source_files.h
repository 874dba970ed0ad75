// The tree's own source files, as the layering checks read them: build folders
// (a CMakeCache.txt inside) and hidden folders hold none of ours.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavik::testing {

[[nodiscard]] bool IsSourceFile(const std::filesystem::path& path);
[[nodiscard]] bool IsSkippedFolder(const std::filesystem::path& folder);
[[nodiscard]] std::string ReadAll(const std::filesystem::path& path);

// Every source file below `dir`, relative to it, in a stable order.
[[nodiscard]] std::vector<std::filesystem::path> SourceFilesBelow(const std::filesystem::path& dir);

}  // namespace tavik::testing
