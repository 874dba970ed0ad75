// Holds the arrows between the folders: the rules themselves on tables of
// cases, then every source file and every library of the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "layering/include_rules.h"

namespace tavik::testing {
namespace {

bool IsWidgetsHeader(const std::string& name) {
  const std::filesystem::path widgets(TAVIK_QT_WIDGETS_DIR);
  const std::string bare = name.starts_with("QtWidgets/") ? name.substr(10) : name;
  return name.starts_with("QtWidgets") || std::filesystem::exists(widgets / bare);
}

bool Allowed(const std::string& file, const std::string& include, bool angled) {
  return !ForbiddenBecause(file, {include, angled}, IsWidgetsHeader).has_value();
}

TEST(IncludeRules, EachFolderUsesOnlyTheFoldersBelowIt) {
  const std::string folders[] = {"base", "serial",  "device", "decode", "graph",
                                 "ui",   "windows", "app",    "tools"};
  struct Row {
    std::string from;
    std::set<std::string> may_use;
  };
  const Row rows[] = {
      {"base", {"base"}},
      {"serial", {"base", "serial"}},
      {"device", {"base", "serial", "device"}},
      {"decode", {"base", "decode"}},
      {"graph", {"base", "decode", "graph"}},
      {"ui", {"base", "ui"}},
      {"windows", {"base", "decode", "graph", "ui", "windows"}},
      {"app", {"base", "serial", "device", "decode", "graph", "ui", "windows", "app"}},
      {"tools", {"base", "serial", "device", "decode", "tools"}},
  };
  for (const Row& row : rows) {
    for (const std::string& to : folders) {
      // A file's name gives it no exception: only its folder counts.
      for (const std::string& file :
           {row.from + "/planted.cpp", row.from + "/x/sliding_window.h"}) {
        EXPECT_EQ(Allowed(file, to + "/some_header.h", false), row.may_use.contains(to))
            << file << " includes " << to << "/some_header.h";
      }
    }
  }
}

TEST(IncludeRules, QtOnlyWhereTheLayerMayUseIt) {
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  const Case cases[] = {
      {"base/text.cpp", "QByteArray", false},
      {"serial/frame.cpp", "QThread", false},
      {"device/crc8.cpp", "QtCore/QString", false},
      {"decode/decoder.cpp", "QString", false},
      {"decode/sliding_window.cpp", "QWidget", false},
      {"tools/decode/main.cpp", "QFile", false},
      {"decode/decoder.cpp", "vector", true},
      {"graph/paint_graph.cpp", "QPainter", true},
      {"graph/paint_graph.cpp", "QWidget", false},
      {"graph/paint_graph.cpp", "QtWidgets/QLabel", false},
      {"ui/dialogs.cpp", "QMessageBox", true},
      {"windows/graph_window.cpp", "QScrollBar", true},
      {"app/main_window.cpp", "QMainWindow", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Allowed(c.file, c.include, true), c.allowed) << c.file << " includes " << c.include;
}

TEST(IncludeRules, ReadsIncludeLines) {
  const auto includes = IncludesOf(
      "// #include \"not/a/line.h\" in a comment is not at the line's start\n"
      "#include <QString>\n"
      "  #  include \"base/text.h\"\n"
      "int x;\n");
  ASSERT_EQ(includes.size(), 2u);
  EXPECT_EQ(includes[0].name, "QString");
  EXPECT_TRUE(includes[0].angled);
  EXPECT_EQ(includes[1].name, "base/text.h");
  EXPECT_FALSE(includes[1].angled);
}

TEST(LinkRules, ALibraryLinksOnlyWhatItsFolderMayUse) {
  const std::string targets =
      "target tavik_base base\ntarget tavik_decode decode\ntarget tavik_graph graph\n"
      "target tavik_ui ui\ntarget tavik_windows windows\ntarget tavik_app app\n"
      "target tavik-decode tools\n";
  struct Case {
    const char* link;
    bool allowed;
  };
  const Case cases[] = {
      {"link tavik_windows tavik_ui", true},        {"link tavik_windows tavik_graph", true},
      {"link tavik_graph Qt6::Gui", true},          {"link tavik_app Qt6::Widgets", true},
      {"link tavik_decode Threads::Threads", true}, {"link tavik_decode tavik_graph", false},
      {"link tavik_windows tavik_app", false},      {"link tavik_ui tavik_windows", false},
      {"link tavik-decode tavik_ui", false},        {"link tavik_graph Qt6::Widgets", false},
      {"link tavik_base Qt6::Core", false},
  };
  for (const Case& c : cases) {
    const auto found = LinkViolations(targets + c.link + "\n");
    EXPECT_EQ(found.empty(), c.allowed) << c.link;
  }
}

TEST(Layering, EveryFileOfTheTreeKeepsToItsArrows) {
  ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(TAVIK_QT_WIDGETS_DIR)))
      << "Qt Widgets headers not found at " << TAVIK_QT_WIDGETS_DIR;
  const auto violations = Violations(TAVIK_SOURCE_DIR, IsWidgetsHeader);
  std::string report;
  for (const std::string& line : violations) report += line + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

TEST(Layering, EveryLibraryOfTheBuildKeepsToItsArrows) {
  std::ifstream file(TAVIK_LIBRARY_LINKS);
  std::stringstream listing;
  listing << file.rdbuf();
  // The listing covers the build: the top library and its links are in it.
  ASSERT_NE(listing.str().find("target tavik_app app\n"), std::string::npos) << listing.str();
  ASSERT_NE(listing.str().find("link tavik_windows tavik_graph\n"), std::string::npos);
  const auto violations = LinkViolations(listing.str());
  std::string report;
  for (const std::string& line : violations) report += line + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

}  // namespace
}  // namespace tavik::testing
