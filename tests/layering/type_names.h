// One name, one type: two definitions of a class, struct, union or enum under
// the same qualified name in one program break the one-definition rule, which
// neither the compiler nor the linker has to notice. File-local types (in an
// anonymous namespace or a function body) have no such name and do not count.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavik::testing {

struct TypeDefinition {
  std::string name;  // qualified: "tavik::cli::RemoteKeys", "tavik::Outer::Inner"
  int line = 0;
};

// The types a source text defines with a name other files can share, in order.
// Comments, strings, character literals and preprocessor lines are passed
// over; declarations, elaborated type names (`struct stat st;`), template
// parameters and specialisations are no definitions.
[[nodiscard]] std::vector<TypeDefinition> TypeDefinitionsOf(const std::string& source);

// Every qualified name under `prefix` ("tavik::") defined in more than one
// source file below `source_dir`, as "NAME: FILE:LINE, FILE:LINE".
[[nodiscard]] std::vector<std::string> SharedTypeNames(const std::filesystem::path& source_dir,
                                                       const std::string& prefix);

}  // namespace tavik::testing
