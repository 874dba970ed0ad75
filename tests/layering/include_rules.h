// The arrows between the folders: which layer a source file or library belongs
// to, and which of its includes or links cross a forbidden arrow.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavik::testing {

// One folder, one layer; the order is no ranking (decode and serial are apart).
enum class Layer { kBase, kSerial, kDevice, kDecode, kGraph, kUi, kWindows, kApp, kTools, kOther };

// The layer of a path relative to the source tree, by its first folder alone.
[[nodiscard]] Layer LayerOf(const std::string& relative_path);
[[nodiscard]] const char* NameOf(Layer layer);

// Whether code of `from` may use code of `to`.
[[nodiscard]] bool MayUse(Layer from, Layer to);

// What of Qt a layer may use.
enum class QtUse { kNone, kGui, kWidgets };
[[nodiscard]] QtUse QtUseOf(Layer layer);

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

// Every forbidden link in a listing of "target NAME FOLDER" and "link NAME
// LINKED" lines, as "NAME links LINKED (why)".
[[nodiscard]] std::vector<std::string> LinkViolations(const std::string& listing);

}  // namespace tavik::testing
