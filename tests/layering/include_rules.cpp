// The include rules that keep each folder on its own floor.
#include "layering/include_rules.h"

#include <array>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tavik::testing {
namespace {

constexpr std::array kCheckedFolders = {"base",  "serial", "device", "decode",
                                        "graph", "tools",  "app"};

const char* NameOf(Layer layer) {
  switch (layer) {
    case Layer::kBase:
      return "base";
    case Layer::kSerial:
      return "serial";
    case Layer::kDevice:
      return "device";
    case Layer::kDecode:
      return "decode";
    case Layer::kGraph:
      return "graph";
    case Layer::kTools:
      return "tools";
    case Layer::kWindow:
      return "the window side";
    case Layer::kOther:
      return "other";
  }
  return "other";
}

bool IsQtHeader(const Include& include) {
  return include.angled && include.name.size() > 1 && include.name[0] == 'Q' &&
         (include.name[1] == 't' || (include.name[1] >= 'A' && include.name[1] <= 'Z'));
}

// What each layer may include of the project's own folders.
bool MayUse(Layer from, Layer to, const std::string& name) {
  if (from == to || to == Layer::kBase || to == Layer::kOther) return true;
  switch (from) {
    case Layer::kDevice:
      return to == Layer::kSerial && name == "serial/frame.h";
    case Layer::kGraph:
      return to == Layer::kDecode;
    case Layer::kTools:
      return to == Layer::kSerial || to == Layer::kDevice || to == Layer::kDecode;
    case Layer::kWindow:
      return true;
    default:
      return false;
  }
}

}  // namespace

Layer LayerOf(const std::string& relative_path) {
  const std::filesystem::path path(relative_path);
  const std::string folder = path.begin() == path.end() ? "" : path.begin()->string();
  if (folder == "app" || path.stem().string().ends_with("_window")) return Layer::kWindow;
  if (folder == "base") return Layer::kBase;
  if (folder == "serial") return Layer::kSerial;
  if (folder == "device") return Layer::kDevice;
  if (folder == "decode") return Layer::kDecode;
  if (folder == "graph") return Layer::kGraph;
  if (folder == "tools") return Layer::kTools;
  return Layer::kOther;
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
  if (from == Layer::kWindow || from == Layer::kOther) return std::nullopt;
  if (IsQtHeader(include)) {
    if (from != Layer::kGraph) return std::string(NameOf(from)) + " is Qt-free";
    if (is_widgets_header(include.name))
      return std::string("graph's drawing uses Qt's painting, never its widgets");
    return std::nullopt;
  }
  if (include.angled) return std::nullopt;
  const Layer to = LayerOf(include.name);
  if (to == Layer::kWindow) return std::string("only the window side includes a window header");
  if (!MayUse(from, to, include.name))
    return std::string(NameOf(from)) + " may not use " + NameOf(to);
  return std::nullopt;
}

std::vector<std::string> Violations(const std::filesystem::path& source_dir,
                                    bool (*is_widgets_header)(const std::string&)) {
  static const std::set<std::string> kSourceExtensions = {".h", ".cpp"};
  std::vector<std::string> found;
  for (const char* folder : kCheckedFolders) {
    const std::filesystem::path root = source_dir / folder;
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

}  // namespace tavik::testing
