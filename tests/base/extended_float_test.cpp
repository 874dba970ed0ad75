// The software extended type: known results bit for bit on every machine, and
// on x86 the same results as the x87 on millions of random and edge operands.
#include "base/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tavik {
namespace {

using Soft = SoftExtended;

constexpr std::uint16_t kNeg = 0x8000;
constexpr std::uint64_t kOne = 1ull << 63;  // the integer bit

// The register image, for messages.
std::string Image(Soft v) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", v.SignExponent(),
                static_cast<unsigned long long>(v.Significand()));
  return text;
}

std::uint64_t DoubleBits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// 1.0 x 2^exponent
Soft Power(int exponent, bool negative = false) {
  return Soft::FromBits(static_cast<std::uint16_t>((negative ? kNeg : 0) | (exponent + 16383)),
                        kOne);
}

struct OperationCase {
  const char* name;
  Soft result;
  Soft expected;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
  *os << c.name;
}

class SoftExtendedOperation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(SoftExtendedOperation, GivesTheExpectedImage) {
  const OperationCase& c = GetParam();
  EXPECT_EQ(Image(c.result), Image(c.expected));
}

const Soft kLargest = Soft::FromBits(0x7FFE, ~0ull);
const Soft kSmallestDenormal = Soft::FromBits(0, 1);
const Soft kSmallestNormal = Soft::FromBits(1, kOne);
const Soft kInfinity = Soft::FromBits(0x7FFF, kOne);

INSTANTIATE_TEST_SUITE_P(
    KnownResults, SoftExtendedOperation,
    ::testing::Values(
        // The literal 0.1L: 0.1 rounded up in its last bit.
        OperationCase{"Tenth", Soft(1) / 10, Soft::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
        OperationCase{"Third", Soft(1) / 3, Soft::FromBits(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
        OperationCase{"TwoThirds", Soft(2) / 3, Soft::FromBits(0x3FFE, 0xAAAAAAAAAAAAAAAB)},
        // Halfway between two neighbours: to the even one.
        OperationCase{"TieDownToEven", Power(63) + Soft(0.5), Power(63)},
        OperationCase{"TieUpToEven", Power(63) + Soft(1.5), Power(63) + Soft(2)},
        OperationCase{"JustAboveTieRoundsUp", Power(63) + Soft(0.5 + 0x1p-40), Power(63) + Soft(1)},
        OperationCase{"CarryIntoNextPower", Soft::FromBits(0x403E, ~0ull) + Soft(0.5), Power(64)},
        OperationCase{"CancellationIsExact", Soft(1.0000001) - Soft(1.0), Soft(1.0000001 - 1.0)},
        OperationCase{"FarSmallerAddendKeepsTie", Soft(1) + Power(-64) + Power(-64), Soft(1)},
        // Just below the halfway point under 1: the bits shifted out decide.
        OperationCase{"SubtractBelowTie", Soft(1) - Soft::FromBits(0x3FFF - 65, kOne | 1),
                      Soft::FromBits(0x3FFE, ~0ull)},
        OperationCase{
            "ProductRounds",
            Soft::FromBits(0x3FFF, 0xFFFFFFFFFFFFFFFF) * Soft::FromBits(0x3FFF, 0xFFFFFFFFFFFFFFFF),
            Soft::FromBits(0x4000, 0xFFFFFFFFFFFFFFFE)},
        OperationCase{"MinusZeroPlusMinusZero", -Soft(0) + -Soft(0), -Soft(0)},
        OperationCase{"EqualValuesCancelToPlusZero", Soft(-3) + Soft(3), Soft(0)},
        // The range's ends: overflow, division by zero, gradual underflow.
        OperationCase{"OverflowIsInfinity", kLargest * 2, kInfinity},
        OperationCase{"OverflowByRounding", kLargest + Power(16383 - 64), kInfinity},
        OperationCase{"DivisionByZero", Soft(-1) / Soft(0), -kInfinity},
        OperationCase{"HalfTheSmallestNormal", kSmallestNormal / 2, Soft::FromBits(0, 1ull << 62)},
        OperationCase{"DenormalRoundsToEvenZero", kSmallestDenormal / 2, Soft(0)},
        OperationCase{"DenormalTieRoundsUp", kSmallestDenormal* Soft(1.5), Soft::FromBits(0, 2)},
        OperationCase{"DenormalRoundsUpToNormal", Soft::FromBits(0, ~0ull >> 1) + kSmallestDenormal,
                      kSmallestNormal},
        OperationCase{"DenormalsAdd", kSmallestDenormal + kSmallestDenormal, Soft::FromBits(0, 2)},
        OperationCase{"FromDoubleDenormal", Soft(0x1p-1074), Power(-1074)},
        OperationCase{"FromLargestInteger", Soft(std::numeric_limits<std::int64_t>::min()),
                      Power(63, true)},
        OperationCase{"FromUnsigned", Soft(~0ull), Soft::FromBits(0x403E, ~0ull)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftExtended, InvalidOperationsGiveNaN) {
  const Soft zero(0);
  EXPECT_TRUE((kInfinity - kInfinity).IsNaN());
  EXPECT_TRUE((zero / zero).IsNaN());
  EXPECT_TRUE((kInfinity / kInfinity).IsNaN());
  EXPECT_TRUE((kInfinity * zero).IsNaN());
  EXPECT_TRUE((Soft(std::nan("")) + 1).IsNaN());
  EXPECT_FALSE((kInfinity + kInfinity).IsNaN());
  EXPECT_TRUE((kInfinity + kInfinity).IsInfinite());
}

TEST(SoftExtended, ComparesAsNumbers) {
  const Soft nan(std::nan(""));
  EXPECT_TRUE(Soft(0) == -Soft(0));
  EXPECT_TRUE(kSmallestDenormal < kSmallestNormal);
  EXPECT_TRUE(-kSmallestNormal < -kSmallestDenormal);
  EXPECT_TRUE(-Soft(1) < Soft(0.5));
  EXPECT_TRUE(kLargest < kInfinity);
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < Soft(1) || nan > Soft(1) || nan <= Soft(1));
  EXPECT_TRUE(0.1 > Soft(1) / 10);  // a double meets the extended value
  EXPECT_TRUE(Soft(1) / 10 < 0.1);
}

// The narrowing the decoder relies on: a sum rounded to 64 bits and then to
// 53 can land elsewhere than the sum rounded to 53 bits at once.
TEST(SoftExtended, NarrowsToDoubleRoundingTwice) {
  const double a = 1.0;
  const double b = 0x1p-53 + 0x1p-78;
  EXPECT_EQ(a + b, 1 + 0x1p-52);
  EXPECT_EQ(static_cast<double>(Soft(a) + b), 1.0);
}

struct NarrowCase {
  const char* name;
  Soft value;
  double expected;
};

TEST(SoftExtended, NarrowsAtTheEndsOfDoubleRange) {
  const NarrowCase cases[] = {
      {"largest double", Soft(std::numeric_limits<double>::max()),
       std::numeric_limits<double>::max()},
      {"beyond double", Soft(std::numeric_limits<double>::max()) * 2, HUGE_VAL},
      {"rounds past the largest", Soft::FromBits(0x43FE, ~0ull), HUGE_VAL},
      {"smallest denormal", Power(-1074), 0x1p-1074},
      {"half the smallest denormal is a tie to zero", Power(-1075), 0.0},
      {"just above that half", Power(-1075) + Power(-1100), 0x1p-1074},
      {"three halves of it tie to two", Power(-1074) * Soft(1.5), 0x1p-1073},
      {"far below", Power(-16000, true), -0.0},
      {"denormal rounds up to the smallest normal", Soft(0x1p-1022) - Power(-1090), 0x1p-1022},
      {"infinity", -kInfinity, -HUGE_VAL},
  };
  for (const NarrowCase& c : cases) {
    EXPECT_EQ(DoubleBits(static_cast<double>(c.value)), DoubleBits(c.expected)) << c.name;
  }
  EXPECT_TRUE(std::isnan(static_cast<double>(kInfinity - kInfinity)));
}

TEST(SoftExtended, TruncatesToIntegers) {
  EXPECT_EQ(Soft(-2.75).TruncateToInt64(), -2);
  EXPECT_EQ(Soft(0.999).TruncateToInt64(), 0);
  EXPECT_EQ(Power(62).TruncateToInt64(), std::int64_t{1} << 62);
  EXPECT_EQ(Power(63, true).TruncateToInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Power(63).TruncateToInt64(), std::numeric_limits<std::int64_t>::min());  // beyond
  EXPECT_EQ(kInfinity.TruncateToInt64(), std::numeric_limits<std::int64_t>::min());
}

// ---- The x87 beside the software type --------------------------------------

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Operand pairs per run: TAVIK_EXTENDED_PAIRS asks for a longer one.
long PairsToTry() {
  if (const char* asked = std::getenv("TAVIK_EXTENDED_PAIRS")) return std::atol(asked);
  return kSanitized ? 200'000 : 2'000'000;
}

struct Image80 {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

Image80 ImageOf(long double v) {
  Image80 image{};
  std::memcpy(&image.significand, &v, 8);
  std::memcpy(&image.sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return image;
}

long double Hardware(Soft v) {
  long double x = 0;
  const std::uint64_t significand = v.Significand();
  const std::uint16_t sign_exponent = v.SignExponent();
  std::memcpy(&x, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &sign_exponent, 2);
  return x;
}

Soft Software(long double v) {
  const Image80 image = ImageOf(v);
  return Soft::FromBits(image.sign_exponent, image.significand);
}

// Equal images; any NaN matches any NaN (which payload wins is not copied).
::testing::AssertionResult SameValue(long double hardware, Soft software) {
  if (std::isnan(hardware) && software.IsNaN()) return ::testing::AssertionSuccess();
  const Image80 image = ImageOf(hardware);
  if (image.significand == software.Significand() &&
      image.sign_exponent == software.SignExponent()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "x87 " << Image(Software(hardware)) << ", software " << Image(software);
}

// Operands from every part of the range: around 1 and the decoder's values,
// deep denormals, near overflow, short significands (ties), specials.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  long double Next() {
    std::uint64_t significand = random_();
    int biased = 0;
    switch (random_() % 8) {
      case 0:
        biased = static_cast<int>(random_() % 0x7FFF);
        break;
      case 1:
      case 2:
        biased = 16383 - 40 + static_cast<int>(random_() % 80);
        break;
      case 3:
        biased = static_cast<int>(random_() % 70);
        break;  // denormal and tiny
      case 4:
        biased = 0x7FFE - static_cast<int>(random_() % 70);
        break;  // near overflow
      case 5:
        biased = 15300 + static_cast<int>(random_() % 2200);
        break;  // double's range
      case 6:
        return Decimal();
      default:
        return Special();
    }
    // Short significands make exact ties and exact cancellation likely.
    if (random_() % 3 == 0) significand &= ~0ull << (random_() % 64);
    significand = biased == 0 ? significand & ~kOne : significand | kOne;
    const bool negative = random_() % 2 == 0;
    return Hardware(
        Soft::FromBits(static_cast<std::uint16_t>((negative ? kNeg : 0) | biased), significand));
  }

  // A partner for `value`: a few units in the last place away, its double, or
  // a sparse value about 2^64 times smaller, whose bits reach just past the
  // rounding place (where ties and the bits shifted out decide).
  long double Near(long double value) {
    const auto choice = random_() % 4;
    if (choice == 0) return static_cast<double>(value);
    if (choice == 1) {
      const int biased = ImageOf(value).sign_exponent & 0x7FFF;
      const int scaled = biased - 60 - static_cast<int>(random_() % 10);
      if (scaled > 0) {
        const std::uint64_t sparse = kOne | (1ull << (random_() % 64)) | (random_() % 2);
        const std::uint16_t sign = random_() % 2 == 0 ? kNeg : 0;
        return Hardware(Soft::FromBits(static_cast<std::uint16_t>(sign | scaled), sparse));
      }
    }
    long double step = value;
    const int ulps = static_cast<int>(random_() % 9) - 4;
    for (int i = 0; i < std::abs(ulps); ++i) {
      step = std::nextafter(step, ulps > 0 ? HUGE_VALL : -HUGE_VALL);
    }
    return random_() % 2 == 0 ? step : -step;
  }

 private:
  // Values like the durations and tolerances the decoder meets: x.xx and x.x5.
  long double Decimal() {
    const auto hundredths = static_cast<double>(random_() % 200000);
    const double value = random_() % 2 == 0 ? hundredths / 100 : (hundredths + 0.5) / 10;
    return random_() % 5 == 0 ? 0.1L : value;
  }

  long double Special() {
    constexpr long double kSpecials[] = {0.0L,
                                         -0.0L,
                                         HUGE_VALL,
                                         -HUGE_VALL,
                                         1.0L,
                                         2.0L,
                                         0.5L,
                                         std::numeric_limits<long double>::max(),
                                         std::numeric_limits<long double>::min(),
                                         std::numeric_limits<long double>::denorm_min(),
                                         std::numeric_limits<long double>::quiet_NaN(),
                                         0x1p-1074L,
                                         0x1.fffffffffffffp1023L};
    return kSpecials[random_() % std::size(kSpecials)];
  }

  std::mt19937_64 random_;
};

class SoftExtendedAgainstX87 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kLongDoubleIsX87) GTEST_SKIP() << "no x87 here to compare with";
  }
};

TEST_F(SoftExtendedAgainstX87, ArithmeticAndComparisonAgreeBitForBit) {
  OperandSource source(0x7A71C);
  const long pairs = PairsToTry();
  int failures = 0;
  for (long i = 0; i < pairs && failures < 10; ++i) {
    const long double a = source.Next();
    const long double b = i % 3 == 0 ? source.Near(a) : source.Next();
    const Soft x = Software(a);
    const Soft y = Software(b);
    const auto check = [&](const char* operation, long double hardware, Soft software) {
      const auto same = SameValue(hardware, software);
      if (!same) {
        ADD_FAILURE() << std::hexfloat << a << ' ' << operation << ' ' << b << ": "
                      << same.message();
        ++failures;
      }
    };
    check("+", a + b, x + y);
    check("-", a - b, x - y);
    check("*", a * b, x * y);
    check("/", a / b, x / y);
    if ((a < b) != (x < y) || (a == b) != (x == y) || (a >= b) != (x >= y)) {
      ADD_FAILURE() << std::hexfloat << "comparing " << a << " with " << b;
      ++failures;
    }
  }
}

TEST_F(SoftExtendedAgainstX87, ConversionsAgreeBitForBit) {
  std::mt19937_64 random(0xD0B1E);
  OperandSource source(0xC0FFEE);
  const long count = PairsToTry();
  int failures = 0;
  for (long i = 0; i < count && failures < 10; ++i) {
    const double d = std::bit_cast<double>(random());
    if (!SameValue(static_cast<long double>(d), Soft(d))) {
      ADD_FAILURE() << std::hexfloat << "from double " << d;
      ++failures;
    }
    const auto n = static_cast<std::int64_t>(random()) >> (random() % 64);
    if (!SameValue(static_cast<long double>(n), Soft(n))) {
      ADD_FAILURE() << "from integer " << n;
      ++failures;
    }
    const long double e = source.Next();
    const double hardware = static_cast<double>(e);
    const double software = static_cast<double>(Software(e));
    if (DoubleBits(hardware) != DoubleBits(software) &&
        !(std::isnan(hardware) && std::isnan(software))) {
      ADD_FAILURE() << std::hexfloat << "to double " << e << ": x87 " << hardware << ", software "
                    << software;
      ++failures;
    }
    if (std::fabs(e) < 0x1p62L && static_cast<std::int64_t>(e) != Software(e).TruncateToInt64()) {
      ADD_FAILURE() << std::hexfloat << "to integer " << e;
      ++failures;
    }
  }
}

}  // namespace
}  // namespace tavik
