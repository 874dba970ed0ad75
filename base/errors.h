// Failures that end a command with the application's standard error report.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace tavik {

inline constexpr const char* kNotValidFloatPattern = "'%s' is not a valid floating point value";
inline constexpr const char* kUnableToWritePattern = "Unable to write to %s";

// A command that meets one of these ends at once; the window layer catches it
// and shows its message in the standard error box. The program goes on.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const std::string& message, std::string reason = {})
      : std::runtime_error(message), reason_(std::move(reason)) {}

  // The system's reason behind the message, when there is one: the standard
  // error box shows only the message, a command-line tool adds the reason.
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace tavik
