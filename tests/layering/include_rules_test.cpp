// Holds the arrows between the folders: the rules themselves on a table of
// cases, then every source file of the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "layering/include_rules.h"

namespace tavik::testing {
namespace {

bool IsWidgetsHeader(const std::string& name) {
  const std::filesystem::path widgets(TAVIK_QT_WIDGETS_DIR);
  const std::string bare = name.starts_with("QtWidgets/") ? name.substr(10) : name;
  return name.starts_with("QtWidgets") || std::filesystem::exists(widgets / bare);
}

struct Case {
  const char* file;
  const char* include;
  bool angled;
  bool allowed;
};

TEST(IncludeRules, AllowsAndForbidsByLayer) {
  const Case cases[] = {
      {"decode/decoder.cpp", "base/text.h", false, true},
      {"decode/decoder.cpp", "serial/frame.h", false, false},
      {"decode/decoder.cpp", "device/crc8.h", false, false},
      {"decode/decoder.cpp", "QString", true, false},
      {"decode/decoder.cpp", "vector", true, true},
      {"decode/decode_line_window.cpp", "QWidget", true, true},
      {"decode/decoder.cpp", "decode/decode_line_window.h", false, false},
      {"serial/frame.cpp", "decode/ir_time.h", false, false},
      {"serial/frame.cpp", "device/crc8.h", false, false},
      {"serial/frame.cpp", "app/main_window.h", false, false},
      {"device/scratchpad.cpp", "serial/frame.h", false, true},
      {"device/scratchpad.cpp", "serial/serial_port.h", false, false},
      {"base/text.cpp", "QByteArray", true, false},
      {"graph/graph_paint.cpp", "decode/ir_time.h", false, true},
      {"graph/graph_paint.cpp", "QPainter", true, true},
      {"graph/graph_paint.cpp", "QWidget", true, false},
      {"graph/graph_paint.cpp", "QtWidgets/QLabel", true, false},
      {"graph/graph_paint.cpp", "serial/frame.h", false, false},
      {"graph/graph_paint.cpp", "graph/graph_window.h", false, false},
      {"tools/decode/main.cpp", "decode/summary.h", false, true},
      {"tools/devsim/main.cpp", "device/crc8.h", false, true},
      {"tools/decode/main.cpp", "app/dialogs.h", false, false},
      {"tools/decode/main.cpp", "QFile", true, false},
      {"app/main_window.cpp", "serial/serial_port.h", false, true},
  };
  for (const Case& c : cases) {
    const auto why = ForbiddenBecause(c.file, {c.include, c.angled}, IsWidgetsHeader);
    EXPECT_EQ(!why.has_value(), c.allowed) << c.file << " includes " << c.include;
  }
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

TEST(IncludeRules, EveryFileOfTheTreeKeepsToItsArrows) {
  ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(TAVIK_QT_WIDGETS_DIR)))
      << "Qt Widgets headers not found at " << TAVIK_QT_WIDGETS_DIR;
  const auto violations = Violations(TAVIK_SOURCE_DIR, IsWidgetsHeader);
  std::string report;
  for (const std::string& line : violations) report += line + "\n";
  EXPECT_TRUE(violations.empty()) << report;
}

}  // namespace
}  // namespace tavik::testing
