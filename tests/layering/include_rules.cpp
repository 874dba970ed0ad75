// The rules that keep each folder on its own floor, for includes, links and the
// headers an object was really compiled from alike.
#include "layering/include_rules.h"

#include "layering/source_files.h"

#include <array>
#include <map>
#include <regex>
#include <sstream>

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

struct Folder {
  const char* name;
  Layer layer;
};
constexpr std::array<Folder, 13> kFolders = {{
    {"base", Layer::kBase},
    {"serial", Layer::kSerial},
    {"device", Layer::kDevice},
    {"decode", Layer::kDecode},
    {"lirc", Layer::kLirc},
    {"graph", Layer::kGraph},
    {"ui", Layer::kUi},
    {"windows", Layer::kWindows},
    {"app", Layer::kApp},
    {"tools", Layer::kTools},
    {"tests", Layer::kOutside},
    {"bench", Layer::kOutside},
    {"packaging", Layer::kOutside},
}};

Layer LayerOfFolder(const std::string& folder) {
  for (const Folder& known : kFolders) {
    if (folder == known.name) return known.layer;
  }
  return Layer::kUnknown;
}

std::string FirstOf(const fs::path& path) {
  return path.begin() == path.end() ? std::string() : path.begin()->string();
}

// The path below `base`, or nothing when it lies elsewhere.
std::optional<fs::path> Below(const fs::path& path, const fs::path& base) {
  const fs::path relative = path.lexically_relative(base);
  if (relative.empty() || FirstOf(relative) == "..") return std::nullopt;
  return relative;
}

std::string QtRuleOf(Layer layer) {
  return QtUseOf(layer) == QtUse::kNone
             ? std::string(NameOf(layer)) + " is Qt-free"
             : std::string(NameOf(layer)) + " uses Qt's painting, never its widgets";
}

// Why code of `from` may not use the file at `target` (relative to the top of
// the tree, normalised); nothing when it may.
std::optional<std::string> ForbiddenTarget(Layer from, const fs::path& target) {
  if (FirstOf(target) == "..") return "leaves the source tree";
  const Layer to = LayerOf(target.generic_string());
  if (to == Layer::kUnknown) {
    return std::distance(target.begin(), target.end()) < 2
               ? std::string("names no folder from the top of the tree")
               : FirstOf(target) + " is no known folder";
  }
  if (!MayUse(from, to)) return std::string(NameOf(from)) + " may not use " + NameOf(to);
  return std::nullopt;
}

std::string Spelt(const Include& include) {
  return include.angled ? "<" + include.name + ">" : "\"" + include.name + "\"";
}

}  // namespace

Layer LayerOf(const std::string& relative_path) {
  const fs::path path = fs::path(relative_path).lexically_normal();
  if (std::distance(path.begin(), path.end()) < 2) return Layer::kUnknown;
  return LayerOfFolder(FirstOf(path));
}

const char* NameOf(Layer layer) {
  for (const Folder& folder : kFolders) {
    if (folder.layer == layer) return folder.name;
  }
  return "an unknown folder";
}

bool MayUse(Layer from, Layer to) {
  using enum Layer;
  if (from == kUnknown || to == kUnknown) return false;
  if (from == kOutside) return true;
  if (to == kOutside) return false;
  if (from == to || to == kBase) return true;
  switch (from) {
    case kGraph:
    case kLirc:
      return to == kDecode;
    case kWindows:
      return to == kDecode || to == kGraph || to == kUi;
    case kApp:
      return to != kTools;
    case kTools:
      return to == kSerial || to == kDevice || to == kDecode || to == kLirc;
    default:
      return false;
  }
}

QtUse QtUseOf(Layer layer) {
  switch (layer) {
    case Layer::kGraph:
      return QtUse::kGui;
    case Layer::kUi:
    case Layer::kWindows:
    case Layer::kApp:
    case Layer::kOutside:
      return QtUse::kWidgets;
    default:
      return QtUse::kNone;
  }
}

bool MayUseQtModule(Layer layer, const std::string& module) {
  switch (QtUseOf(layer)) {
    case QtUse::kNone:
      return false;
    case QtUse::kGui:
      return module == "QtCore" || module == "QtGui";
    case QtUse::kWidgets:
      return true;
  }
  return false;
}

std::vector<Include> IncludesOf(const std::string& source) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::istringstream lines(source);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, kInclude))
      includes.push_back({match[2].str(), match[1].str() == "<"});
  }
  return includes;
}

bool LooksLikeQtHeader(const std::string& name) {
  // <QtCore>, <QtCore/qstring.h>, <QString>, <qstring.h>
  static const std::regex kQtSpelling(
      R"((^|.*/)(Qt[A-Z]\w*(/.*)?|Q[A-Z]\w*(\.h)?|q[a-z0-9_]+\.h)$)");
  return std::regex_match(name, kQtSpelling);
}

std::optional<std::string> ForbiddenBecause(const std::string& relative_path,
                                            const Include& include,
                                            const QtModuleLookup& qt_module_of) {
  const Layer from = LayerOf(relative_path);
  if (from == Layer::kOutside) return std::nullopt;
  if (from == Layer::kUnknown) return "the file is in no known folder";

  std::optional<std::string> module = qt_module_of(include.name);
  if (!module && LooksLikeQtHeader(include.name)) module = "";
  if (module) {
    if (!MayUseQtModule(from, *module)) return QtRuleOf(from);
    return std::nullopt;
  }

  const fs::path written = fs::path(include.name).lexically_normal();
  if (include.angled) {
    // The top of the tree is on the include path, so <app/x.h> finds our own
    // files too; any other angled name is a system header.
    const std::string first = FirstOf(written);
    if (first != ".." && LayerOfFolder(first) == Layer::kUnknown) return std::nullopt;
    return ForbiddenTarget(from, written);
  }
  // A quoted name is looked for beside the file first, then from the top of the
  // tree; whichever it finds must be allowed.
  const fs::path beside = (fs::path(relative_path).parent_path() / include.name).lexically_normal();
  if (auto why = ForbiddenTarget(from, beside)) return why;
  // From the top, a name that climbs out of the tree finds nothing of ours.
  if (FirstOf(written) == "..") return std::nullopt;
  return ForbiddenTarget(from, written);
}

std::vector<std::string> Violations(const fs::path& source_dir,
                                    const QtModuleLookup& qt_module_of) {
  std::vector<std::string> found;
  for (const auto& top : fs::directory_iterator(source_dir)) {
    const std::string relative_top = top.path().lexically_relative(source_dir).generic_string();
    if (top.is_regular_file()) {
      if (IsSourceFile(top.path()))
        found.push_back(relative_top + ": (a source file outside every folder)");
      continue;
    }
    if (!top.is_directory() || IsSkippedFolder(top.path())) continue;
    const Layer layer = LayerOfFolder(relative_top);
    if (layer == Layer::kOutside) continue;
    for (auto entry = fs::recursive_directory_iterator(top.path());
         entry != fs::recursive_directory_iterator(); ++entry) {
      if (entry->is_directory() && IsSkippedFolder(entry->path())) {
        entry.disable_recursion_pending();
        continue;
      }
      if (!entry->is_regular_file() || !IsSourceFile(entry->path())) continue;
      const std::string relative = entry->path().lexically_relative(source_dir).generic_string();
      if (layer == Layer::kUnknown) {
        found.push_back(relative + ": (" + relative_top +
                        " is no known folder: a new folder needs its place among the layers)");
        continue;
      }
      for (const Include& include : IncludesOf(ReadAll(entry->path()))) {
        if (auto why = ForbiddenBecause(relative, include, qt_module_of))
          found.push_back(relative + ": #include " + Spelt(include) + " (" + *why + ")");
      }
    }
  }
  return found;
}

std::optional<std::string> QtModuleOfLink(const std::string& linked) {
  static const std::regex kQtLibrary(R"(^(?:-l|lib)?Qt\d*(?:::)?([A-Z][A-Za-z]*))");
  const std::string name = fs::path(linked).filename().string();
  std::smatch match;
  if (!std::regex_search(name, match, kQtLibrary)) return std::nullopt;
  return "Qt" + match[1].str();
}

std::vector<std::string> LinkViolations(const std::string& listing) {
  std::map<std::string, Layer> layer_of_target;
  std::vector<std::pair<std::string, std::string>> links;
  std::vector<std::string> found;
  std::istringstream lines(listing);
  std::string kind, name, other;
  while (lines >> kind >> name >> other) {
    if (kind == "target") {
      layer_of_target[name] = LayerOfFolder(other);
      if (layer_of_target[name] == Layer::kUnknown)
        found.push_back(name + " (" + other + " is no known folder)");
    }
    if (kind == "link") links.emplace_back(name, other);
  }
  for (const auto& [target, linked] : links) {
    const auto from = layer_of_target.find(target);
    if (from == layer_of_target.end() || from->second == Layer::kUnknown) continue;
    std::optional<std::string> why;
    if (const auto to = layer_of_target.find(linked); to != layer_of_target.end()) {
      if (!MayUse(from->second, to->second))
        why = std::string(NameOf(from->second)) + " may not use " + NameOf(to->second);
    } else if (const auto module = QtModuleOfLink(linked)) {
      if (!MayUseQtModule(from->second, *module)) why = QtRuleOf(from->second);
    } else if (linked.starts_with("tavik") && from->second != Layer::kOutside) {
      why = "a library of no known folder";
    }
    if (why) found.push_back(target + " links " + linked + " (" + *why + ")");
  }
  return found;
}

std::vector<std::string> DepsViolations(const std::string& ninja_deps, const DepsTree& tree) {
  std::vector<std::string> found;
  std::istringstream lines(ninja_deps);
  std::string line;
  std::string object;
  Layer from = Layer::kOutside;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    if (line[0] != ' ' && line[0] != '\t') {
      object = line.substr(0, line.find(": #deps"));
      // Objects lie in the build folder's mirror of their source folder.
      from = LayerOfFolder(FirstOf(fs::path(object)));
      if (from == Layer::kUnknown) from = Layer::kOutside;  // CMake's own checks
      continue;
    }
    if (from == Layer::kOutside) continue;
    const std::string dep = line.substr(line.find_first_not_of(" \t"));
    fs::path header(dep);
    if (header.is_relative()) header = tree.build_dir / header;
    header = header.lexically_normal();

    std::optional<std::string> why;
    if (const auto generated = Below(header, tree.build_dir)) {
      const Layer to = LayerOfFolder(FirstOf(*generated));
      if (to != Layer::kOutside && to != Layer::kUnknown && !MayUse(from, to))
        why = std::string(NameOf(from)) + " may not use " + NameOf(to);
    } else if (const auto ours = Below(header, tree.source_dir)) {
      why = ForbiddenTarget(from, *ours);
    } else if (const auto qt = Below(header, tree.qt_include_dir)) {
      if (!MayUseQtModule(from, FirstOf(*qt))) why = QtRuleOf(from);
    }
    if (why) found.push_back(object + ": " + dep + " (" + *why + ")");
  }
  return found;
}

}  // namespace tavik::testing
