// Each operation forms its exact result (or enough of it, with a sticky bit for
// what lies below) in 128 bits and rounds once, as IEEE 754 asks.
#include "base/extended_float.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tavik {
namespace {

using U128 = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 1ull << 63;
constexpr std::uint64_t kQuietBit = 1ull << 62;
constexpr std::uint16_t kSignBit = 0x8000;

std::uint16_t SignOf(bool negative) {
  return negative ? kSignBit : 0;
}

SoftExtended Zero(bool negative) {
  return SoftExtended::FromBits(SignOf(negative), 0);
}
SoftExtended Infinity(bool negative) {
  return SoftExtended::FromBits(SignOf(negative) | kMaxBiased, kIntegerBit);
}
// The x87's "real indefinite", the answer to an invalid operation.
SoftExtended DefaultNaN() {
  return SoftExtended::FromBits(kSignBit | kMaxBiased, kIntegerBit | kQuietBit);
}

SoftExtended Quieted(SoftExtended nan) {
  return SoftExtended::FromBits(nan.SignExponent(), nan.Significand() | kQuietBit);
}

int Clz128(U128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// A finite non-zero value as sign, exponent and a significand whose top bit is
// set: significand / 2^63 x 2^exponent.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

struct Parts {
  bool negative;
  int biased;
  std::uint64_t significand;
  explicit Parts(SoftExtended v)
      : negative((v.SignExponent() & kSignBit) != 0),
        biased(v.SignExponent() & kMaxBiased),
        significand(v.Significand()) {}
  [[nodiscard]] bool IsSpecial() const { return biased == kMaxBiased; }
  [[nodiscard]] bool IsInfinity() const { return IsSpecial() && significand == kIntegerBit; }
  [[nodiscard]] bool IsNaN() const { return IsSpecial() && significand != kIntegerBit; }
  [[nodiscard]] bool IsZero() const { return !IsSpecial() && significand == 0; }
  // An exponent with no integer bit: the x87 refuses such an operand.
  [[nodiscard]] bool IsUnnormal() const {
    return biased != 0 && !IsSpecial() && significand < kIntegerBit;
  }
  [[nodiscard]] Unpacked Normalised() const {
    // A denormal's exponent is that of the smallest normal.
    const int shift = std::countl_zero(significand);
    return {negative, std::max(biased, 1) - kBias - shift, significand << shift};
  }
};

// Rounds significand / 2^127 x 2^exponent (the top bit set), with `sticky` for
// anything non-zero below it, to the nearest extended value, ties to even.
SoftExtended RoundAndPack(bool negative, int exponent, U128 significand, bool sticky) {
  int biased = exponent + kBias;
  if (biased >= kMaxBiased) return Infinity(negative);
  if (biased <= 0) {  // below the normal range: a denormal, with fewer bits
    const int shift = 1 - biased;
    if (shift >= 128) {
      sticky = sticky || significand != 0;
      significand = 0;
    } else {
      sticky = sticky || (significand & ((U128{1} << shift) - 1)) != 0;
      significand >>= shift;
    }
    biased = 0;
  }
  auto kept = static_cast<std::uint64_t>(significand >> 64);
  const auto below = static_cast<std::uint64_t>(significand);
  const bool round_bit = (below & kIntegerBit) != 0;
  const bool rest = (below << 1) != 0 || sticky;
  if (round_bit && (rest || (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried out of the top: 1.0 x 2^(exponent + 1)
      kept = kIntegerBit;
      if (++biased >= kMaxBiased) return Infinity(negative);
    }
  }
  if (biased == 0 && (kept & kIntegerBit) != 0) biased = 1;  // rounded up to the smallest normal
  return SoftExtended::FromBits(static_cast<std::uint16_t>(SignOf(negative) | biased), kept);
}

// The NaN that an operation with a NaN operand returns.
SoftExtended PropagatedNaN(const Parts& a, SoftExtended a_value, SoftExtended b_value) {
  return Quieted(a.IsNaN() ? a_value : b_value);
}

}  // namespace

SoftExtended::SoftExtended(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ull << 52) - 1);
  sign_exponent_ = SignOf(negative);
  if (biased == 0x7FF) {
    sign_exponent_ |= kMaxBiased;
    significand_ = fraction == 0 ? kIntegerBit : kIntegerBit | kQuietBit | (fraction << 11);
  } else if (biased == 0) {
    if (fraction == 0) return;
    const int shift = std::countl_zero(fraction);
    significand_ = fraction << shift;
    sign_exponent_ |= static_cast<std::uint16_t>(-1074 + 63 - shift + kBias);
  } else {
    significand_ = kIntegerBit | (fraction << 11);
    sign_exponent_ |= static_cast<std::uint16_t>(biased - 1023 + kBias);
  }
}

SoftExtended SoftExtended::FromUnsigned(std::uint64_t value) {
  if (value == 0) return {};
  const int shift = std::countl_zero(value);
  return FromBits(static_cast<std::uint16_t>(63 - shift + kBias), value << shift);
}

SoftExtended SoftExtended::FromSigned(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const SoftExtended result = FromUnsigned(magnitude);
  return negative ? -result : result;
}

SoftExtended::operator double() const {
  const Parts p(*this);
  const std::uint64_t sign = p.negative ? 1ull << 63 : 0;
  std::uint64_t bits = 0;
  if (p.IsInfinity()) {
    bits = sign | (0x7FFull << 52);
  } else if (p.IsNaN() || p.IsUnnormal()) {
    bits = sign | (0x7FFull << 52) | (1ull << 51) | ((p.significand >> 11) & ((1ull << 52) - 1));
  } else if (!p.IsZero()) {
    const Unpacked u = p.Normalised();
    // The double's fraction field counts units of 2^-1074 below the normal
    // range; above it the hidden bit is added to the exponent field.
    const int biased = u.exponent + 1023;
    const int shift = biased >= 1 ? 11 : 11 + 1 - biased;
    const U128 wide = U128{u.significand} << 64;
    // Far below the smallest denormal, only the sign is left.
    const U128 shifted = shift >= 128 ? 0 : wide >> shift;
    const bool sticky = shift >= 128 || (wide & ((U128{1} << shift) - 1)) != 0;
    auto kept = static_cast<std::uint64_t>(shifted >> 64);
    const auto below = static_cast<std::uint64_t>(shifted);
    const bool round_bit = (below & kIntegerBit) != 0;
    const bool rest = (below << 1) != 0 || sticky;
    if (round_bit && (rest || (kept & 1) != 0)) ++kept;
    if (biased >= 1) {
      if (biased >= 0x7FF) {
        kept = 0x7FFull << 52;
      } else {
        kept += static_cast<std::uint64_t>(biased - 1) << 52;  // a carry moves into the exponent
        if (kept >= 0x7FFull << 52) kept = 0x7FFull << 52;
      }
    }
    bits = sign | kept;
  } else {
    bits = sign;
  }
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::int64_t SoftExtended::TruncateToInt64() const {
  constexpr auto kIndefinite = std::numeric_limits<std::int64_t>::min();
  const Parts p(*this);
  if (p.IsSpecial() || p.IsUnnormal()) return kIndefinite;
  if (p.IsZero()) return 0;
  const Unpacked u = p.Normalised();
  if (u.exponent < 0) return 0;
  if (u.exponent > 63) return kIndefinite;
  const std::uint64_t magnitude = u.significand >> (63 - u.exponent);
  if (u.negative)
    return magnitude > kIntegerBit ? kIndefinite : static_cast<std::int64_t>(0 - magnitude);
  return magnitude >= kIntegerBit ? kIndefinite : static_cast<std::int64_t>(magnitude);
}

bool SoftExtended::IsNaN() const {
  const Parts p(*this);
  return p.IsNaN() || p.IsUnnormal();
}

bool SoftExtended::IsInfinite() const {
  return Parts(*this).IsInfinity();
}

SoftExtended operator+(SoftExtended a_value, SoftExtended b_value) {
  const Parts a(a_value);
  const Parts b(b_value);
  if (a.IsNaN() || b.IsNaN()) return PropagatedNaN(a, a_value, b_value);
  if (a.IsUnnormal() || b.IsUnnormal()) return DefaultNaN();
  if (a.IsInfinity() || b.IsInfinity()) {
    if (a.IsInfinity() && b.IsInfinity() && a.negative != b.negative) return DefaultNaN();
    return a.IsInfinity() ? a_value : b_value;
  }
  if (a.IsZero() || b.IsZero()) {
    if (!a.IsZero()) return a_value;
    if (!b.IsZero()) return b_value;
    return Zero(a.negative && b.negative);
  }
  Unpacked big = a.Normalised();
  Unpacked small = b.Normalised();
  if (small.exponent > big.exponent ||
      (small.exponent == big.exponent && small.significand > big.significand)) {
    std::swap(big, small);
  }
  // One bit of room above for a carry; the bits shifted out of the smaller
  // operand stay as a sticky bit far below the rounding place.
  const U128 large = U128{big.significand} << 63;
  U128 other = U128{small.significand} << 63;
  const int distance = big.exponent - small.exponent;
  if (distance >= 127) {
    other = 1;
  } else if (distance > 0) {
    const bool lost = (other & ((U128{1} << distance) - 1)) != 0;
    other = (other >> distance) | U128{lost};
  }
  const U128 sum = big.negative == small.negative ? large + other : large - other;
  if (sum == 0) return Zero(false);
  const int shift = Clz128(sum);
  return RoundAndPack(big.negative, big.exponent + 1 - shift, sum << shift, false);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  return a + -b;
}

SoftExtended operator*(SoftExtended a_value, SoftExtended b_value) {
  const Parts a(a_value);
  const Parts b(b_value);
  if (a.IsNaN() || b.IsNaN()) return PropagatedNaN(a, a_value, b_value);
  if (a.IsUnnormal() || b.IsUnnormal()) return DefaultNaN();
  const bool negative = a.negative != b.negative;
  if (a.IsInfinity() || b.IsInfinity()) {
    if (a.IsZero() || b.IsZero()) return DefaultNaN();
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  const Unpacked x = a.Normalised();
  const Unpacked y = b.Normalised();
  const U128 product = U128{x.significand} * y.significand;  // in [2^126, 2^128)
  const int shift = Clz128(product);
  return RoundAndPack(negative, x.exponent + y.exponent + 1 - shift, product << shift, false);
}

SoftExtended operator/(SoftExtended a_value, SoftExtended b_value) {
  const Parts a(a_value);
  const Parts b(b_value);
  if (a.IsNaN() || b.IsNaN()) return PropagatedNaN(a, a_value, b_value);
  if (a.IsUnnormal() || b.IsUnnormal()) return DefaultNaN();
  const bool negative = a.negative != b.negative;
  if (a.IsInfinity()) return b.IsInfinity() ? DefaultNaN() : Infinity(negative);
  if (b.IsInfinity()) return Zero(negative);
  if (b.IsZero()) return a.IsZero() ? DefaultNaN() : Infinity(negative);
  if (a.IsZero()) return Zero(negative);
  const Unpacked x = a.Normalised();
  const Unpacked y = b.Normalised();
  // Two steps of long division give 128 quotient bits or more; the remainder
  // tells whether anything non-zero lies below them.
  const U128 numerator = U128{x.significand} << 64;
  const U128 high = numerator / y.significand;  // in (2^63, 2^65)
  const U128 remainder = numerator % y.significand;
  const U128 low = (remainder << 64) / y.significand;
  bool sticky = (remainder << 64) % y.significand != 0;
  U128 quotient = 0;
  int exponent = x.exponent - y.exponent;
  if ((high >> 64) != 0) {
    quotient = (high << 63) | (low >> 1);
    sticky = sticky || (low & 1) != 0;
  } else {
    quotient = (high << 64) | low;
    --exponent;
  }
  return RoundAndPack(negative, exponent, quotient, sticky);
}

std::partial_ordering operator<=>(SoftExtended a_value, SoftExtended b_value) {
  const Parts a(a_value);
  const Parts b(b_value);
  if (a.IsNaN() || b.IsNaN() || a.IsUnnormal() || b.IsUnnormal()) {
    return std::partial_ordering::unordered;
  }
  if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
  if (a.negative != b.negative) {
    return a.negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: the register images order as the magnitudes do.
  const auto magnitude = [](const Parts& p) { return (U128(p.biased) << 64) | p.significand; };
  const U128 x = magnitude(a);
  const U128 y = magnitude(b);
  if (x == y) return std::partial_ordering::equivalent;
  return (x < y) != a.negative ? std::partial_ordering::less : std::partial_ordering::greater;
}

}  // namespace tavik
