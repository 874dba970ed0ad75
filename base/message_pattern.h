// Fills the program's printf-style message patterns with ready-made argument texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavik {

// Each directive of `pattern` ("%s", "%d", "%0.2f", ...) is replaced, in order,
// by the next argument; arguments are inserted as they are, so a "%" inside
// one is never taken for a directive. "%%" stands for "%".
[[nodiscard]] std::string FillPattern(std::string_view pattern,
                                      std::initializer_list<std::string_view> arguments);

}  // namespace tavik
