// The one error type of the serial port: which step failed and why, the system's
// error number mapped once into the few kinds the program acts on.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tavik::serial {

// The step of the port's life that failed; it decides the error box's words.
enum class PortStep { kOpen, kReadSettings, kSetLine, kModemLine, kStatus, kRead, kWrite, kClose };

enum class PortErrorKind {
  kNotFound,         // no such device
  kPermission,       // the user may not open it
  kBusy,             // another opener holds it
  kNotATerminal,     // a file, a FIFO, /dev/null: no serial line
  kDeviceGone,       // the device behind an open port went away
  kTimeout,          // the line took nothing before the deadline
  kInvalidArgument,  // a setting the line cannot take (a baud rate, say)
  kBadHandle,        // no port open
  kOther,
};

class PortError {
 public:
  PortError(PortStep step, int system_code);

  [[nodiscard]] PortStep step() const { return step_; }
  [[nodiscard]] int system_code() const { return system_code_; }
  [[nodiscard]] PortErrorKind kind() const { return kind_; }
  [[nodiscard]] bool DeviceGone() const { return kind_ == PortErrorKind::kDeviceGone; }
  // The system's words for it ("No such file or directory").
  [[nodiscard]] std::string SystemText() const;

 private:
  PortStep step_;
  int system_code_;
  PortErrorKind kind_;
};

// The system's message for an error number, without trailing blanks, control
// characters and full stops.
[[nodiscard]] std::string SystemErrorText(int code);

// A step that gives nothing back: its error, or nothing when it worked.
using PortFailure = std::optional<PortError>;

// A step that gives a value back, or its error.
template <typename T>
class [[nodiscard]] PortResult {
 public:
  PortResult(T value) : held_(std::move(value)) {}          // NOLINT: implicit by design
  PortResult(PortError error) : held_(std::move(error)) {}  // NOLINT: implicit by design

  [[nodiscard]] bool ok() const { return std::holds_alternative<T>(held_); }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const T& operator*() const { return std::get<T>(held_); }
  [[nodiscard]] const T* operator->() const { return &std::get<T>(held_); }
  [[nodiscard]] const PortError& error() const { return std::get<PortError>(held_); }
  [[nodiscard]] T value_or(T fallback) const { return ok() ? **this : std::move(fallback); }

 private:
  std::variant<T, PortError> held_;
};

}  // namespace tavik::serial
