// What went wrong with a lirc device, said so that the user knows what to do.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tavik {

struct LircError {
  enum class Kind {
    kMissing,        // no such device
    kPermission,     // the user may not open it
    kNotLirc,        // something else than a lirc device
    kCannotReceive,  // no mode2 receiving
    kCannotSend,     // no pulse sending
    kRefused,        // a train the device cannot send as it stands
    kGone,           // the device went away while open
    kSystem,         // any other failure of a system call
  };
  Kind kind = Kind::kSystem;
  int error_number = 0;  // the system's, 0 when none
  std::string message;   // the whole text, device path included
};

// A value or the error that kept it from being made.
template <typename T>
struct LircResult {
  std::optional<T> value;
  std::optional<LircError> error;

  static LircResult Failed(LircError why) { return {std::nullopt, std::move(why)}; }
};

}  // namespace tavik
