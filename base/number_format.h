// Locale-independent number formatting and parsing with the program's rounding rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// Fixed point with `decimals` places ("%1.2f", "%0.2f", "%1.10f"). A 5 in the first
// cut digit rounds away from zero, judged on the value's decimal expansion to 18
// significant digits (what an 80-bit extended value carries): 21.125 gives "21.13",
// while 1.005 (a double just below it) gives "1.00". The decimal separator is always ".".
[[nodiscard]] std::string FormatFixed(long double value, int decimals);

// "%9.3f" and friends: FormatFixed, right-aligned in at least `width` characters.
[[nodiscard]] std::string FormatFixedWidth(long double value, int width, int decimals);

// "%3d": a decimal integer right-aligned in at least `width` characters.
[[nodiscard]] std::string FormatIntWidth(long long value, int width);

// Two upper-case hexadecimal digits.
[[nodiscard]] std::string FormatHexByte(std::uint8_t value);

// Shortest text that reads back to the same double ("." separator); for JSON output.
[[nodiscard]] std::string FormatRoundTrip(double value);

// A real number: optional sign, digits with an optional ".", an optional exponent
// ("E"/"e", optional sign, digits), at least one mantissa digit; nothing else,
// no surrounding blanks. Values beyond the range of a double fail too.
[[nodiscard]] std::optional<double> ParseReal(std::string_view text);

// ParseReal, or a CommandError "'<text>' is not a valid floating point value".
[[nodiscard]] double StrToFloat(std::string_view text);

// The message that StrToFloat would throw for `text`.
[[nodiscard]] std::string NotValidFloatMessage(std::string_view text);

// Whole-number rounding of reals: halves to the even neighbour.
[[nodiscard]] long long RoundHalfEven(long double value);

// An integer as the INI readers take it: decimal with an optional sign, or
// hexadecimal after "$", or after "0x"/"0X" when the text is longer than two
// characters. Must fit in 32 bits (hexadecimal up to FFFFFFFF, wrapping to negative).
[[nodiscard]] std::optional<std::int32_t> ParseIniInteger(std::string_view text);

}  // namespace tavik
