// Holds the arrows between the folders: the rules themselves on tables of
// cases (each known way around them among the cases that must fail), then
// every source file, every library and every compiled object of the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "layering/include_rules.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

// Every header of Qt's include folder, by its name, with its module.
std::optional<std::string> QtModuleOf(const std::string& name) {
  static const std::map<std::string, std::string> kModuleOfHeader = [] {
    std::map<std::string, std::string> modules;
    for (const auto& module : fs::directory_iterator(TAVIK_QT_INCLUDE_DIR)) {
      if (!module.is_directory()) continue;
      for (const auto& header : fs::directory_iterator(module.path()))
        modules.emplace(header.path().filename().string(), module.path().filename().string());
    }
    return modules;
  }();
  const fs::path path(name);
  if (std::distance(path.begin(), path.end()) > 1) {
    for (const auto& part : path) {
      if (part.string().starts_with("Qt") &&
          fs::is_directory(fs::path(TAVIK_QT_INCLUDE_DIR) / part))
        return part.string();
    }
    return std::nullopt;
  }
  const auto found = kModuleOfHeader.find(path.filename().string());
  if (found == kModuleOfHeader.end()) return std::nullopt;
  return found->second;
}

bool Allowed(const std::string& file, const std::string& include, bool angled) {
  return !ForbiddenBecause(file, {include, angled}, QtModuleOf).has_value();
}

struct IncludeCase {
  const char* file;
  const char* include;
  bool angled;
  bool allowed;
};

template <std::size_t N>
void ExpectAllowedAsTabled(const IncludeCase (&cases)[N]) {
  for (const IncludeCase& c : cases) {
    EXPECT_EQ(Allowed(c.file, c.include, c.angled), c.allowed)
        << c.file << " includes " << (c.angled ? "<" : "\"") << c.include;
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeRules, EachFolderUsesOnlyTheFoldersBelowIt) {
  const std::string folders[] = {"base", "serial",  "device", "decode", "lirc", "graph",
                                 "ui",   "windows", "app",    "tools",  "tests"};
  struct Row {
    std::string from;
    std::set<std::string> may_use;
  };
  const Row rows[] = {
      {"base", {"base"}},
      {"serial", {"base", "serial"}},
      {"device", {"base", "device"}},
      {"decode", {"base", "decode"}},
      {"lirc", {"base", "decode", "lirc"}},
      {"graph", {"base", "decode", "graph"}},
      {"ui", {"base", "ui"}},
      {"windows", {"base", "decode", "graph", "ui", "windows"}},
      {"app", {"base", "serial", "device", "decode", "lirc", "graph", "ui", "windows", "app"}},
      {"tools", {"base", "serial", "device", "decode", "lirc", "tools"}},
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

TEST(IncludeRules, PathsAreJudgedWhereTheyLead) {
  const IncludeCase cases[] = {
      {"decode/decoder.cpp", "../app/main_window.h", false, false},
      {"decode/decoder.cpp", "decode/../app/x.h", false, false},
      {"decode/decoder.cpp", "./../app/x.h", false, false},
      {"decode/decoder.cpp", "app/main_window.h", true, false},
      {"decode/decoder.cpp", "../../etc/x.h", false, false},
      {"decode/decoder.cpp", "net/socket.h", false, false},
      {"decode/decoder.cpp", "socket.h", false, false},
      {"decode/decoder.cpp", "tests/support/temp_dir.h", false, false},
      {"graph/sub/../paint_graph.cpp", "windows/graph_window.h", false, false},
      {"decode/./decoder.cpp", "decode/../base/text.h", false, true},
      {"decode/decoder.cpp", "decode/durations.h", false, true},
      {"decode/decoder.cpp", "sys/ioctl.h", true, true},
      {"decode/decoder.cpp", "gtest/gtest.h", true, true},
      {"app/main.cpp", "../windows/graph_window.h", false, true},
  };
  ExpectAllowedAsTabled(cases);
}

TEST(IncludeRules, QtInEverySpellingOnlyWhereTheLayerMayUseIt) {
  const IncludeCase cases[] = {
      {"base/text.cpp", "QByteArray", true, false},
      {"serial/frame.cpp", "QThread", true, false},
      {"device/crc8.cpp", "QtCore/QString", true, false},
      {"decode/decoder.cpp", "QString", true, false},
      {"lirc/lirc_receiver.cpp", "QSocketNotifier", true, false},
      {"decode/decoder.cpp", "qstring.h", true, false},
      {"decode/decoder.cpp", "QString", false, false},
      {"decode/decoder.cpp", "QtCore", true, false},
      {"decode/decoder.cpp", "QtCore/qstring.h", true, false},
      {"decode/decoder.cpp", "qt6/QtCore/qstring.h", true, false},
      {"decode/sliding_window.cpp", "QWidget", true, false},
      {"decode/decoder.cpp", "QFutureLike", true, false},  // no such header: the spelling tells
      {"tools/decode/main.cpp", "QFile", true, false},
      {"decode/decoder.cpp", "vector", true, true},
      {"graph/paint_graph.cpp", "QPainter", true, true},
      {"graph/paint_graph.cpp", "qpainter.h", true, true},
      {"graph/paint_graph.cpp", "QtGui/QImage", true, true},
      {"graph/paint_graph.cpp", "QWidget", true, false},
      {"graph/paint_graph.cpp", "qwidget.h", true, false},
      {"graph/paint_graph.cpp", "QWidget", false, false},
      {"graph/paint_graph.cpp", "QtWidgets", true, false},
      {"graph/paint_graph.cpp", "QtWidgets/QLabel", true, false},
      {"graph/paint_graph.cpp", "QSvgWidget", true, false},
      {"ui/dialogs.cpp", "QMessageBox", true, true},
      {"windows/graph_window.cpp", "QScrollBar", true, true},
      {"app/main_window.cpp", "QMainWindow", true, true},
  };
  ExpectAllowedAsTabled(cases);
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

// A small tree on disk: a new folder, a build folder inside the tree, files at
// the top.
TEST(IncludeRules, ANewFolderIsAViolationAndABuildFolderIsNotRead) {
  const TempDir tree;
  const auto write = [&](const std::string& relative, const std::string& text) {
    fs::create_directories((tree.path() / relative).parent_path());
    std::ofstream(tree.path() / relative) << text;
  };
  write("decode/clean.cpp", "#include \"base/text.h\"\n#include <vector>\n");
  write("tests/anything.cpp", "#include \"app/main_window.h\"\n#include <QWidget>\n");
  write("build/CMakeCache.txt", "");
  write("build/app/moc_x.cpp", "#include \"../../app/x.h\"\n");
  write("docs/notes.txt", "#include <QWidget>\n");
  EXPECT_EQ(Lines(Violations(tree.path(), QtModuleOf)), "");

  write("net/socket.cpp", "#include \"base/text.h\"\n");
  write("stray.cpp", "");
  write("graph/deep/er/paint.cpp", "#include <qwidget.h>\n");
  const std::string found = Lines(Violations(tree.path(), QtModuleOf));
  EXPECT_NE(found.find("net/socket.cpp: (net is no known folder"), std::string::npos) << found;
  EXPECT_NE(found.find("stray.cpp: (a source file outside every folder)"), std::string::npos)
      << found;
  EXPECT_NE(found.find("graph/deep/er/paint.cpp: #include <qwidget.h> (graph uses Qt's painting"),
            std::string::npos)
      << found;
}

TEST(LinkRules, ALibraryLinksOnlyWhatItsFolderMayUse) {
  const std::string targets =
      "target tavik_base base\ntarget tavik_decode decode\ntarget tavik_graph graph\n"
      "target tavik_ui ui\ntarget tavik_windows windows\ntarget tavik_app app\n"
      "target tavik-decode tools\ntarget tavik_icons packaging\n";
  struct Case {
    const char* link;
    bool allowed;
  };
  const Case cases[] = {
      {"link tavik_windows tavik_ui", true},
      {"link tavik_windows tavik_graph", true},
      {"link tavik_graph Qt6::Gui", true},
      {"link tavik_graph Qt::Gui", true},
      {"link tavik_app Qt6::Widgets", true},
      {"link tavik_decode Threads::Threads", true},
      {"link tavik_icons tavik_app", true},
      {"link tavik_decode tavik_graph", false},
      {"link tavik_windows tavik_app", false},
      {"link tavik_ui tavik_windows", false},
      {"link tavik-decode tavik_ui", false},
      {"link tavik_graph Qt6::Widgets", false},
      {"link tavik_graph Qt::Widgets", false},
      {"link tavik_graph Qt6Widgets", false},
      {"link tavik_graph -lQt6Widgets", false},
      {"link tavik_graph /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6", false},
      {"link tavik_graph Qt6::SvgWidgets", false},
      {"link tavik_base Qt6::Core", false},
      {"link tavik_base Qt::Core", false},
      {"link tavik_base Qt6Core", false},
      {"link tavik_decode tavik_net", false},  // a library of no listed folder
  };
  for (const Case& c : cases) {
    const auto found = LinkViolations(targets + c.link + "\n");
    EXPECT_EQ(found.empty(), c.allowed) << c.link << ": " << Lines(found);
  }
  EXPECT_FALSE(LinkViolations(targets + "target tavik_net net\n").empty());
}

TEST(DepsRules, TheHeadersAnObjectReadKeepToItsArrows) {
  const DepsTree tree{"/src", "/src/build", "/usr/include/qt6"};
  const std::string clean =
      "decode/CMakeFiles/tavik_decode.dir/decoder.cpp.o: #deps 4, deps mtime 1 (VALID)\n"
      "    ../decode/decoder.cpp\n"
      "    ../base/text.h\n"
      "    /usr/include/c++/12/vector\n"
      "    decode/linux_key_names.h\n"
      "\n"
      "graph/CMakeFiles/tavik_graph.dir/paint.cpp.o: #deps 2, deps mtime 1 (VALID)\n"
      "    /usr/include/qt6/QtGui/qpainter.h\n"
      "    /usr/include/qt6/QtCore/qstring.h\n"
      "tests/CMakeFiles/t.dir/x.cpp.o: #deps 1, deps mtime 1 (VALID)\n"
      "    ../app/main_window.h\n";
  EXPECT_EQ(Lines(DepsViolations(clean, tree)), "");

  struct Case {
    const char* object;
    const char* dep;
  };
  const Case bad[] = {
      {"decode/CMakeFiles/tavik_decode.dir/a.cpp.o", "../app/main_window.h"},
      {"decode/CMakeFiles/tavik_decode.dir/a.cpp.o", "/src/decode/../app/x.h"},
      {"decode/CMakeFiles/tavik_decode.dir/a.cpp.o", "../net/socket.h"},
      {"decode/CMakeFiles/tavik_decode.dir/a.cpp.o", "app/tavik_app_autogen/include/x.h"},
      {"serial/CMakeFiles/tavik_serial.dir/a.cpp.o", "/usr/include/qt6/QtCore/qstring.h"},
      {"graph/CMakeFiles/tavik_graph.dir/a.cpp.o", "/usr/include/qt6/QtWidgets/qwidget.h"},
      {"tools/decode/CMakeFiles/tavik-decode.dir/a.cpp.o", "../windows/graph_window.h"},
  };
  for (const Case& c : bad) {
    const std::string deps =
        std::string(c.object) + ": #deps 1, deps mtime 1 (VALID)\n    " + c.dep + "\n";
    EXPECT_EQ(DepsViolations(deps, tree).size(), 1u) << c.object << " read " << c.dep;
  }
}

TEST(Layering, EveryFileOfTheTreeKeepsToItsArrows) {
  ASSERT_TRUE(QtModuleOf("QWidget").has_value()) << "no Qt headers at " << TAVIK_QT_INCLUDE_DIR;
  EXPECT_EQ(Lines(Violations(TAVIK_SOURCE_DIR, QtModuleOf)), "");
}

TEST(Layering, EveryLibraryOfTheBuildKeepsToItsArrows) {
  std::ifstream file(TAVIK_LIBRARY_LINKS);
  std::stringstream listing;
  listing << file.rdbuf();
  // The listing covers the build: the top library and its links are in it.
  ASSERT_NE(listing.str().find("target tavik_app app\n"), std::string::npos) << listing.str();
  ASSERT_NE(listing.str().find("link tavik_windows tavik_graph\n"), std::string::npos);
  EXPECT_EQ(Lines(LinkViolations(listing.str())), "");
}

TEST(Layering, EveryObjectOfTheBuildReadOnlyAllowedHeaders) {
  if (std::string(TAVIK_GENERATOR) != "Ninja") GTEST_SKIP() << "needs ninja's record of headers";
  const TempDir here;
  const RunResult ninja = RunInDir(
      here, ShellQuote(TAVIK_MAKE_PROGRAM) + " -C " + ShellQuote(TAVIK_BINARY_DIR) + " -t deps");
  ASSERT_EQ(ninja.status, 0) << ninja.err;
  const std::string& deps = ninja.out;
  // The record covers the Qt-free libraries and the painting one.
  ASSERT_NE(deps.find("serial/CMakeFiles/tavik_serial.dir/"), std::string::npos) << ninja.err;
  ASSERT_NE(deps.find("graph/CMakeFiles/tavik_graph.dir/"), std::string::npos) << ninja.err;
  const DepsTree tree{fs::path(TAVIK_SOURCE_DIR).lexically_normal(),
                      fs::path(TAVIK_BINARY_DIR).lexically_normal(),
                      fs::path(TAVIK_QT_INCLUDE_DIR).lexically_normal()};
  EXPECT_EQ(Lines(DepsViolations(deps, tree)), "");
}

}  // namespace
}  // namespace tavik::testing
