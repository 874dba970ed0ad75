// Replacing a file's contents in one step, so that a failed write never leaves
// a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// Writes `content` to a temporary file in the same folder as `path`, flushes it
// and renames it over `path`; a failure leaves the old file as it was. An
// existing file keeps its permissions. On failure returns false and, when
// `error` is given, the system's reason.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string* error = nullptr);

}  // namespace tavik
