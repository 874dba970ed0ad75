// The message texts of the line decoder, as the user sees them.
#pragma once

namespace tavik {

inline constexpr const char* kParseFailurePattern = "%s! Position %d";
inline constexpr const char* kDataErrorPattern = "Data error %s! Index %d";
inline constexpr const char* kPeriodOverflowPattern =
    "Timer period %s is too large: the durations overflow";
inline constexpr const char* kIgnoreFirstPattern = "Ignore first data time %s [%0.2fms]?";
inline constexpr const char* kDivisionByZeroMessage = "Floating point division by zero";
inline constexpr const char* kInvalidOperationMessage = "Invalid floating point operation";
inline constexpr const char* kOverflowMessage = "Floating point overflow";

}  // namespace tavik
