// The decoder's arithmetic: 80-bit extended precision (64-bit significand with
// an explicit integer bit, 15-bit exponent, round to nearest even), as the x87
// computes it. Its thresholds and means are sums and quotients formed in that
// precision and then narrowed to double; formed in double, or in the 128-bit
// long double of ARM, some of them round the other way. So where long double
// is not the x87 type, SoftExtended computes the same bits in software.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tavik {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  SoftExtended(double value);  // NOLINT(google-explicit-constructor): exact, as long double's
  template <std::integral Integer>
  SoftExtended(Integer value)  // NOLINT(google-explicit-constructor): exact for 64-bit integers
      : SoftExtended(std::is_signed_v<Integer> ? FromSigned(static_cast<std::int64_t>(value))
                                               : FromUnsigned(static_cast<std::uint64_t>(value))) {}

  // The x87 register image: sign and biased exponent, significand.
  [[nodiscard]] static constexpr SoftExtended FromBits(std::uint16_t sign_exponent,
                                                       std::uint64_t significand) {
    SoftExtended value;
    value.sign_exponent_ = sign_exponent;
    value.significand_ = significand;
    return value;
  }
  [[nodiscard]] std::uint16_t SignExponent() const { return sign_exponent_; }
  [[nodiscard]] std::uint64_t Significand() const { return significand_; }

  // Rounded to the nearest double (ties to even); beyond a double's range, infinity.
  explicit operator double() const;
  // Truncated towards zero; NaN and values beyond the range give INT64_MIN, as the x87 does.
  [[nodiscard]] std::int64_t TruncateToInt64() const;

  [[nodiscard]] bool IsNaN() const;
  [[nodiscard]] bool IsInfinite() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a) {
    return FromBits(static_cast<std::uint16_t>(a.sign_exponent_ ^ 0x8000u), a.significand_);
  }
  // Unordered when either is NaN; +0 and -0 are equal.
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
  friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

 private:
  static SoftExtended FromSigned(std::int64_t value);
  static SoftExtended FromUnsigned(std::uint64_t value);

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

// The type the decoder computes in on this machine: long double where it is the
// x87 type (no cost), the software type elsewhere.
inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                         std::numeric_limits<long double>::max_exponent == 16384;
using Extended = std::conditional_t<kLongDoubleIsX87, long double, SoftExtended>;

}  // namespace tavik
