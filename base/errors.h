// Failures that end a command with the application's standard error report.
#pragma once

#include <stdexcept>
#include <string>

namespace tavik {

inline constexpr const char* kNotValidFloatPattern = "'%s' is not a valid floating point value";
inline constexpr const char* kUnableToWritePattern = "Unable to write to %s";

// A command that meets one of these ends at once; the window layer catches it
// and shows its message in the standard error box. The program goes on.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavik
