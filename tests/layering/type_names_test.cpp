// One name, one type across the tree: the reader of definitions on a table of
// spellings (each known way to hide a definition among them), a small tree
// with duplicates it must find, then the tree itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "layering/source_files.h"
#include "layering/type_names.h"
#include "support/temp_dir.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

std::string NamesIn(const std::string& source) {
  std::string names;
  for (const TypeDefinition& type : TypeDefinitionsOf(source)) {
    names += (names.empty() ? "" : " ") + type.name;
  }
  return names;
}

TEST(TypeNames, FindsEveryDefinitionHoweverItIsSpelt) {
  struct Case {
    const char* source;
    const char* names;
  };
  const Case cases[] = {
      {"namespace tavik { struct A {}; class B final : public A {}; union U { int i; }; }",
       "tavik::A tavik::B tavik::U"},
      {"namespace tavik {\ntemplate <typename T, class U = int>\nstruct Box { T t; };\n}",
       "tavik::Box"},
      {"namespace tavik { class [[nodiscard]] Result {}; struct alignas(8) Block final {}; }",
       "tavik::Result tavik::Block"},
      {"namespace tavik::cli { enum class Mode : unsigned char { kA, kB }; enum Plain { kC }; }",
       "tavik::cli::Mode tavik::cli::Plain"},
      {"namespace tavik { namespace cli { struct Keys { struct Entry {}; int n{0}; }; } }",
       "tavik::cli::Keys tavik::cli::Keys::Entry"},
      {"namespace tavik { inline namespace v1 { struct Kept {}; } }", "tavik::v1::Kept"},
      {"namespace tavik { struct Outer::Inner : Base<int, long> {}; }", "tavik::Outer::Inner"},
      {"extern \"C\" { struct c_type {}; }\nstruct Outside {};", "c_type Outside"},
      // File-local types, declarations and other uses of a class key.
      {"namespace tavik { namespace { struct Local {}; } void f() { struct InBody {}; } }", ""},
      {"namespace tavik { struct Fwd; class [[nodiscard]] Decl; enum class E : int; }", ""},
      {"namespace tavik { struct stat st; void g(struct stat* s); friend class Pal; }", ""},
      {"namespace tavik { template <class T> struct Box; template <> struct Box<int> {}; }", ""},
      {"namespace tavik { auto f = [] { struct InLambda {}; return 0; }; struct {} anon; }", ""},
      {"namespace fs = std::filesystem; using namespace std; namespace tavik { struct S {}; }",
       "tavik::S"},
      // Comments, literals and preprocessor lines hide no definition and no brace.
      {"namespace tavik {\n// struct InComment {};\n/* class C { */\n"
       "const char* s = \"struct S { \\\" {\";\nauto r = R\"x(struct Raw { })x\";\n"
       "char c = '{'; int n = 1'000'000; auto w = u8\"{\";\n"
       "#define OPEN {\n#if 0 \\\n  {\n#endif\nstruct After {};\n}\nstruct Top {};",
       "tavik::After Top"},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesIn(c.source), c.names) << c.source;

  const auto lines = TypeDefinitionsOf("\n\nnamespace tavik {\n/*\n*/\nstruct A\n{};\n}");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, 6);
}

class TypeTree : public ::testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& text) const {
    fs::create_directories((tree_.path() / relative).parent_path());
    std::ofstream(tree_.path() / relative) << text;
  }
  [[nodiscard]] std::string Shared() const {
    std::string text;
    for (const std::string& line : SharedTypeNames(tree_.path(), "tavik::")) text += line + "\n";
    return text;
  }

  TempDir tree_;
};

TEST_F(TypeTree, TwoDefinitionsOfOneNameInTwoFilesAreFound) {
  Write("decode/remote_file.h", "namespace tavik {\nstruct RemoteKey {\n  int code;\n};\n}\n");
  // Alike in name only: another namespace, file-local, declared, not ours.
  Write("tools/decode/keys.h", "namespace tavik::cli {\nstruct RemoteKey {};\n}\n");
  Write("tests/decode/a_test.cpp", "namespace tavik {\nnamespace {\nstruct RemoteKey {};\n}\n}\n");
  Write("app/uses.h", "namespace tavik {\nstruct RemoteKey;\n}\n");
  Write("base/plain.h", "struct Outside {};\n");
  Write("serial/plain.h", "struct Outside {};\n");
  Write("build/CMakeCache.txt", "");
  Write("build/copy/remote_file.h", "namespace tavik {\nstruct RemoteKey {};\n}\n");
  EXPECT_EQ(Shared(), "");

  Write("decode/lircd_conf_writer.h",
        "#pragma once\nnamespace tavik {\n\nclass [[nodiscard]] RemoteKey final {\n};\n}\n");
  Write("windows/box.h", "namespace tavik {\ntemplate <typename T>\nstruct Box {};\n}\n");
  Write("graph/box.cpp", "namespace tavik {\nnamespace detail {}\nstruct Box final {};\n}\n");
  Write("serial/parity.h", "namespace tavik {\nenum class Parity { kNone };\n}\n");
  Write("device/parity.h", "namespace tavik {\nenum Parity : int { kOdd };\n}\n");
  EXPECT_EQ(Shared(),
            "tavik::Box: graph/box.cpp:3, windows/box.h:3\n"
            "tavik::Parity: device/parity.h:2, serial/parity.h:2\n"
            "tavik::RemoteKey: decode/lircd_conf_writer.h:4, decode/remote_file.h:2\n");
}

TEST(Layering, NoTwoTypesOfTheTreeShareOneName) {
  // The reader sees the tree's types at all: one it must find.
  bool seen = false;
  for (const TypeDefinition& type :
       TypeDefinitionsOf(ReadAll(fs::path(TAVIK_SOURCE_DIR) / "decode/remote_file.h")))
    seen = seen || type.name == "tavik::RemoteKey";
  ASSERT_TRUE(seen);
  std::string shared;
  for (const std::string& line : SharedTypeNames(TAVIK_SOURCE_DIR, "tavik::"))
    shared += line + "\n";
  EXPECT_EQ(shared, "");
}

}  // namespace
}  // namespace tavik::testing
