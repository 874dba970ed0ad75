// The arrows between the folders: which layer a source file belongs to and
// which of its includes cross a forbidden arrow.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavik::testing {

enum class Layer { kBase, kSerial, kDevice, kDecode, kGraph, kTools, kWindow, kOther };

// By folder; app/ and every file named "*_window.*" are the window side.
[[nodiscard]] Layer LayerOf(const std::string& relative_path);

struct Include {
  std::string name;  // as written between the quotes or angle brackets
  bool angled = false;
};

// The #include lines of a source text, in order.
[[nodiscard]] std::vector<Include> IncludesOf(const std::string& source);

// Why `include` may not stand in the file at `relative_path`; nothing when it may.
// `is_widgets_header` tells a Qt Widgets header from any other Qt header.
[[nodiscard]] std::optional<std::string> ForbiddenBecause(
    const std::string& relative_path, const Include& include,
    bool (*is_widgets_header)(const std::string& name));

// Every forbidden include below `source_dir`, as "file: #include ... (why)".
[[nodiscard]] std::vector<std::string> Violations(const std::filesystem::path& source_dir,
                                                  bool (*is_widgets_header)(const std::string&));

}  // namespace tavik::testing
