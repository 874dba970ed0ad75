// The rules that keep each folder on its own floor, for includes and links alike.
#include "layering/include_rules.h"

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tavik::testing {
namespace {

struct Folder {
  const char* name;
  Layer layer;
};
constexpr std::array<Folder, 9> kFolders = {{
    {"base", Layer::kBase},
    {"serial", Layer::kSerial},
    {"device", Layer::kDevice},
    {"decode", Layer::kDecode},
    {"graph", Layer::kGraph},
    {"ui", Layer::kUi},
    {"windows", Layer::kWindows},
    {"app", Layer::kApp},
    {"tools", Layer::kTools},
}};

bool IsQtHeader(const Include& include) {
  return include.angled && include.name.size() > 1 && include.name[0] == 'Q' &&
         (include.name[1] == 't' || (include.name[1] >= 'A' && include.name[1] <= 'Z'));
}

std::string QtRuleOf(Layer layer) {
  return QtUseOf(layer) == QtUse::kNone
             ? std::string(NameOf(layer)) + " is Qt-free"
             : std::string(NameOf(layer)) + " uses Qt's painting, never its widgets";
}

}  // namespace

Layer LayerOf(const std::string& relative_path) {
  const std::filesystem::path path(relative_path);
  const std::string first = path.begin() == path.end() ? "" : path.begin()->string();
  for (const Folder& folder : kFolders) {
    if (first == folder.name) return folder.layer;
  }
  return Layer::kOther;
}

const char* NameOf(Layer layer) {
  for (const Folder& folder : kFolders) {
    if (folder.layer == layer) return folder.name;
  }
  return "other";
}

bool MayUse(Layer from, Layer to) {
  using enum Layer;
  if (from == to || to == kBase) return true;
  switch (from) {
    case kDevice:
      return to == kSerial;
    case kGraph:
      return to == kDecode;
    case kWindows:
      return to == kDecode || to == kGraph || to == kUi;
    case kApp:
      return to != kTools && to != kOther;
    case kTools:
      return to == kSerial || to == kDevice || to == kDecode;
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
      return QtUse::kWidgets;
    default:
      return QtUse::kNone;
  }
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

std::optional<std::string> ForbiddenBecause(const std::string& relative_path,
                                            const Include& include,
                                            bool (*is_widgets_header)(const std::string&)) {
  const Layer from = LayerOf(relative_path);
  if (from == Layer::kOther) return std::nullopt;
  if (IsQtHeader(include)) {
    const QtUse use = QtUseOf(from);
    if (use == QtUse::kNone || (use == QtUse::kGui && is_widgets_header(include.name)))
      return QtRuleOf(from);
    return std::nullopt;
  }
  if (include.angled) return std::nullopt;
  const Layer to = LayerOf(include.name);
  // Quoted names outside the folders are moc's output beside the source.
  if (to == Layer::kOther) return std::nullopt;
  if (!MayUse(from, to)) return std::string(NameOf(from)) + " may not use " + NameOf(to);
  return std::nullopt;
}

std::vector<std::string> Violations(const std::filesystem::path& source_dir,
                                    bool (*is_widgets_header)(const std::string&)) {
  static const std::set<std::string> kSourceExtensions = {".h", ".cpp"};
  std::vector<std::string> found;
  for (const Folder& folder : kFolders) {
    const std::filesystem::path root = source_dir / folder.name;
    if (!std::filesystem::is_directory(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || !kSourceExtensions.contains(entry.path().extension()))
        continue;
      const std::string relative = entry.path().lexically_relative(source_dir).generic_string();
      std::ifstream file(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
      for (const Include& include : IncludesOf(text)) {
        if (auto why = ForbiddenBecause(relative, include, is_widgets_header)) {
          const char open = include.angled ? '<' : '"';
          const char close = include.angled ? '>' : '"';
          found.push_back(relative + ": #include " + open + include.name + close + " (" + *why +
                          ")");
        }
      }
    }
  }
  return found;
}

std::vector<std::string> LinkViolations(const std::string& listing) {
  std::map<std::string, Layer> layer_of_target;
  std::vector<std::pair<std::string, std::string>> links;
  std::istringstream lines(listing);
  std::string kind, name, other;
  while (lines >> kind >> name >> other) {
    if (kind == "target") layer_of_target[name] = LayerOf(other);
    if (kind == "link") links.emplace_back(name, other);
  }
  std::vector<std::string> found;
  for (const auto& [target, linked] : links) {
    const auto from = layer_of_target.find(target);
    if (from == layer_of_target.end()) continue;
    std::optional<std::string> why;
    if (const auto to = layer_of_target.find(linked); to != layer_of_target.end()) {
      if (!MayUse(from->second, to->second))
        why = std::string(NameOf(from->second)) + " may not use " + NameOf(to->second);
    } else if (linked.starts_with("Qt6::")) {
      const QtUse use = QtUseOf(from->second);
      if (use == QtUse::kNone ||
          (use == QtUse::kGui && linked != "Qt6::Gui" && linked != "Qt6::Core"))
        why = QtRuleOf(from->second);
    }
    if (why) found.push_back(target + " links " + linked + " (" + *why + ")");
  }
  return found;
}

}  // namespace tavik::testing
