// Messages on standard error, one line each.
#include "tools/decode/messages.h"

#include <ostream>

#include "base/text.h"

namespace tavik::cli {

void WriteMessage(std::ostream& messages, std::string_view text) {
  messages << "tavik-decode: " << EscapeControls(text) << '\n';
}

}  // namespace tavik::cli
