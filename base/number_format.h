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

// ParseReal's quick road, inline for readers of long captures: plain decimals
// such as "4.50" or "-12" as the correctly rounded double. When the digits (at
// most 19) make an integer up to 2^53, both it and the power of ten of its
// places are exact doubles, and one division rounds correctly. nullopt for any
// other text, which ParseReal then reads the general way.
[[nodiscard]] inline std::optional<double> ParsePlainDecimal(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                            1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                            1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  constexpr std::size_t kMostDigits = 19;  // below 10^19: no overflow
  constexpr std::uint64_t kLargestExact = std::uint64_t{1} << 53;
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t digits = 0;
  const char* const integer = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + (*p++ - '0');
  std::size_t count = static_cast<std::size_t>(p - integer);
  std::size_t places = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + (*p++ - '0');
    places = static_cast<std::size_t>(p - fraction);
    count += places;
  }
  if (p != end || count == 0 || count > kMostDigits || digits > kLargestExact) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[places];
  return negative ? -value : value;
}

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
