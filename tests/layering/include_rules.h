// The arrows between the folders: which layer a source file or library belongs
// to, and which of its includes, links or compiled-in headers cross a
// forbidden arrow.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavik::testing {

// One folder, one layer; the order is no ranking (decode and serial are apart).
// kOutside: the folders that stand beside the layers and may use any of them
// (tests, bench, packaging); kUnknown: any other folder, which breaks the rules
// by being there at all.
enum class Layer {
  kBase,
  kSerial,
  kDevice,
  kDecode,
  kLirc,
  kGraph,
  kUi,
  kWindows,
  kApp,
  kTools,
  kOutside,
  kUnknown
};

// The layer of a path relative to the source tree, by its first folder after
// the path is normalised; a path that leaves the tree or names no folder is
// kUnknown.
[[nodiscard]] Layer LayerOf(const std::string& relative_path);
[[nodiscard]] const char* NameOf(Layer layer);

// Whether code of `from` may use code of `to`.
[[nodiscard]] bool MayUse(Layer from, Layer to);

// What of Qt a layer may use.
enum class QtUse { kNone, kGui, kWidgets };
[[nodiscard]] QtUse QtUseOf(Layer layer);

// Whether a layer may use the Qt module named ("QtCore", "QtWidgets", ...; an
// empty name stands for a Qt header of no known module).
[[nodiscard]] bool MayUseQtModule(Layer layer, const std::string& module);

struct Include {
  std::string name;  // as written between the quotes or angle brackets
  bool angled = false;
};

// The #include lines of a source text, in order.
[[nodiscard]] std::vector<Include> IncludesOf(const std::string& source);

// The Qt module an include name resolves to, or nothing when it is no Qt header.
using QtModuleLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Whether a name is spelt as a Qt header (<QString>, <QtCore>, <qstring.h>,
// <QtWidgets/qwidget.h>) whether or not it resolves.
[[nodiscard]] bool LooksLikeQtHeader(const std::string& name);

// Why `include` may not stand in the file at `relative_path`; nothing when it may.
[[nodiscard]] std::optional<std::string> ForbiddenBecause(const std::string& relative_path,
                                                          const Include& include,
                                                          const QtModuleLookup& qt_module_of);

// Every forbidden include below `source_dir`, and every source file in a folder
// of no known layer, as "file: #include ... (why)" or "file: (why)". Folders
// holding a build (a CMakeCache.txt) and hidden ones are not read.
[[nodiscard]] std::vector<std::string> Violations(const std::filesystem::path& source_dir,
                                                  const QtModuleLookup& qt_module_of);

// The Qt module a linked library name stands for ("Qt6::Widgets",
// "Qt::Widgets", "Qt6Widgets", ".../libQt6Widgets.so.6" all give "QtWidgets").
[[nodiscard]] std::optional<std::string> QtModuleOfLink(const std::string& linked);

// Every forbidden link in a listing of "target NAME FOLDER" and "link NAME
// LINKED" lines, as "NAME links LINKED (why)".
[[nodiscard]] std::vector<std::string> LinkViolations(const std::string& listing);

// Where the headers an object was compiled from lie.
struct DepsTree {
  std::filesystem::path source_dir;      // absolute
  std::filesystem::path build_dir;       // absolute; may lie inside source_dir
  std::filesystem::path qt_include_dir;  // holds QtCore/, QtGui/, QtWidgets/ ...
};

// Every forbidden header in the output of `ninja -t deps` (paths relative to the
// build folder or absolute), as "OBJECT: HEADER (why)". This judges the headers
// the compiler really read, however their includes were spelt.
[[nodiscard]] std::vector<std::string> DepsViolations(const std::string& ninja_deps,
                                                      const DepsTree& tree);

}  // namespace tavik::testing
