// Number formatting and parsing that never consults the C locale: Qt sets the C
// library's locale from the environment, which would turn "." into "," in printf.
#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <system_error>

#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/text.h"

namespace tavik {
namespace {

// The value's decimal expansion rounded to 18 significant digits: `digits` holds
// them, and the value is 0.d1d2...d18 x 10^exponent.
struct Decimal18 {
  static constexpr int kDigits = 18;
  char digits[kDigits] = {};
  int exponent = 0;
};

Decimal18 ToDecimal18(long double magnitude) {
  char buffer[64];
  char* const end = buffer + sizeof buffer;
  // A value that a double holds exactly (as most do: they come from doubles)
  // converts many times quicker as a double, to the same correctly rounded digits.
  const auto as_double = static_cast<double>(magnitude);
  const auto result =
      static_cast<long double>(as_double) == magnitude
          ? std::to_chars(buffer, end, as_double, std::chars_format::scientific, 17)
          : std::to_chars(buffer, end, magnitude, std::chars_format::scientific, 17);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // "d.ddddddddddddddddde+x": the 18 digits around the point, then the exponent.
  Decimal18 decimal;
  const auto e = text.find('e');
  decimal.digits[0] = text[0];
  std::memcpy(decimal.digits + 1, text.data() + 2, Decimal18::kDigits - 1);
  int exponent10 = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent10);
  decimal.exponent = exponent10 + 1;
  return decimal;
}

// Adds one unit in the last place of a digit string; returns true on a carry out.
bool IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// For a well-formed unsigned number that a double cannot hold: whether its first
// significant digit stands after the decimal point, that is the value is below 1.
// Judged on the digits, as the number may be beyond even long double's range.
bool IsTinyMagnitude(std::string_view number) {
  std::size_t i = 0;
  long long place = 0;  // power of ten of the first significant digit
  bool found = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    if (found) {
      ++place;
    } else if (number[i] != '0') {
      found = true;
    }
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      if (!found) {
        --place;
        found = number[i] != '0';
      }
    }
  }
  if (!found) return true;
  long long exponent = 0;
  if (i < number.size()) {
    ++i;  // the "E" or "e"
    const bool negative = number[i] == '-';
    if (number[i] == '+' || number[i] == '-') ++i;
    for (; i < number.size(); ++i) {
      // Far beyond any double either way; the sign alone decides.
      if (exponent < 100000) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return place + exponent < 0;
}

// FormatFixed's quick road for the common case: a double below 10^7 with at
// most four places. Then |value| x 10^places is exact in extended precision
// (53 bits and at most 10 more for 5^4), and the 18 significant digits the
// rounding is judged on reach below 10^-11, so they change where the cut rounds
// only when the part below the cut lies within 10^-7 of a half: such values,
// and all others, take the general road (nullopt).
std::optional<std::string> FormatSmallFixed(long double value, int decimals) {
  static constexpr long double kScales[] = {1, 10, 100, 1000, 10000};
  constexpr long double kLargest = 1e7L;
  constexpr long double kNearHalf = 1e-6L;
  const long double magnitude = std::fabs(value);
  if (decimals < 0 || decimals >= static_cast<int>(std::size(kScales)) || !(magnitude < kLargest) ||
      static_cast<long double>(static_cast<double>(value)) != value) {
    return std::nullopt;
  }
  const long double scaled = magnitude * kScales[decimals];
  const long double whole = std::floor(scaled);
  const long double below_cut = scaled - whole;
  if (std::fabs(below_cut - 0.5L) <= kNearHalf) return std::nullopt;
  const auto rounded = static_cast<std::uint64_t>(whole) + (below_cut > 0.5L ? 1 : 0);
  const auto scale = static_cast<std::uint64_t>(kScales[decimals]);
  char buffer[32];
  char* end = buffer;
  if (std::signbit(value) && rounded != 0) *end++ = '-';
  end = std::to_chars(end, buffer + sizeof buffer, rounded / scale).ptr;
  if (decimals > 0) {
    *end++ = '.';
    std::uint64_t fraction = rounded % scale;
    for (int place = decimals - 1; place >= 0; --place) {
      end[place] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    end += decimals;
  }
  return std::string(buffer, end);
}

}  // namespace

std::string FormatFixed(long double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (auto quick = FormatSmallFixed(value, decimals)) return std::move(*quick);
  const bool negative = std::signbit(value);
  const auto places = static_cast<std::size_t>(decimals);

  // The digits of |value| x 10^decimals, rounded: integer digits, then the places.
  std::string scaled;
  if (value != 0) {
    const Decimal18 d = ToDecimal18(std::fabs(value));
    const int kept = d.exponent + decimals;
    // Digits in front of the first significant one (for values below 1).
    const int leading_zeros = std::max(0, -d.exponent);
    scaled.reserve(static_cast<std::size_t>(std::max(kept, 0) + decimals + 2));
    scaled.assign(static_cast<std::size_t>(std::min(leading_zeros, decimals)), '0');
    bool round_up = false;
    if (kept >= 0) {
      const int significant = std::min(kept, Decimal18::kDigits);
      scaled.append(d.digits, static_cast<std::size_t>(significant));
      scaled.append(static_cast<std::size_t>(kept - significant), '0');
      round_up = kept < Decimal18::kDigits && d.digits[kept] >= '5';
    }
    if (scaled.empty()) scaled.push_back('0');
    if (round_up && IncrementDigits(scaled)) scaled.insert(scaled.begin(), '1');
  }
  if (scaled.size() <= places) scaled.insert(0, places + 1 - scaled.size(), '0');

  const std::size_t integer_end = scaled.size() - places;
  std::size_t integer_start = 0;
  while (integer_start + 1 < integer_end && scaled[integer_start] == '0') ++integer_start;
  const bool is_zero = scaled.find_first_not_of('0') == std::string::npos;
  std::string result;
  result.reserve(scaled.size() + 2);
  if (negative && !is_zero) result += '-';
  result.append(scaled, integer_start, integer_end - integer_start);
  if (decimals > 0) {
    result += '.';
    result.append(scaled, integer_end, places);
  }
  return result;
}

std::string FormatFixedWidth(long double value, int width, int decimals) {
  std::string text = FormatFixed(value, decimals);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string FormatIntWidth(long long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string FormatHexByte(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

std::string FormatRoundTrip(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseReal(std::string_view text) {
  if (const auto plain = ParsePlainDecimal(text)) return plain;
  std::size_t i = 0;
  const auto digits_from = [&](std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') ++n;
    return n;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa_start = i;
  std::size_t mantissa_digits = digits_from(i);
  i += mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t fraction_digits = digits_from(i);
    i += fraction_digits;
    mantissa_digits += fraction_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_digits = digits_from(i);
    if (exponent_digits == 0) return std::nullopt;
    i += exponent_digits;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const auto result = std::from_chars(text.data() + mantissa_start, text.data() + text.size(),
                                      value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is no value at all.
    if (!IsTinyMagnitude(text.substr(mantissa_start))) return std::nullopt;
    value = 0;
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string NotValidFloatMessage(std::string_view text) {
  return FillPattern(kNotValidFloatPattern, {text});
}

double StrToFloat(std::string_view text) {
  if (const auto value = ParseReal(text)) return *value;
  throw CommandError(NotValidFloatMessage(text));
}

long long RoundHalfEven(long double value) {
  // nearbyint follows the current rounding mode, which the program never changes
  // from round-to-nearest-even.
  return static_cast<long long>(std::nearbyint(value));
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (text.size() > 2 && text.size() - i > 2 && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  const std::string_view digits = text.substr(i);
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto result =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    auto value = static_cast<std::uint32_t>(magnitude);
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
  }
  if (negative) {
    if (magnitude > 2147483648ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace tavik
