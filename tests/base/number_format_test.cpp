// Number formatting and parsing: rounding ties, negatives, and independence from the C locale.
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"

namespace tavik {
namespace {

struct FixedCase {
  long double value;
  int decimals;
  const char* expected;
};

TEST(FormatFixed, RoundsTiesAwayFromZeroOnEighteenDigits) {
  const FixedCase cases[] = {
      {21.125L, 2, "21.13"},
      {-10.125L, 2, "-10.13"},
      {21.625L, 2, "21.63"},
      {1.005, 2, "1.00"},  // the double nearest 1.005 lies just below it
      {0.005, 2, "0.01"},
      {9.995, 2, "9.99"},
      {0.0L, 2, "0.00"},
      {-0.001L, 2, "0.00"},
      {99.99979L, 2, "100.00"},
      {0.0000231481, 10, "0.0000231481"},
      {1.0E-6, 10, "0.0000010000"},
      {1e20L, 2, "100000000000000000000.00"},
      {0.5L, 0, "1"},
      {-2.5L, 0, "-3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << static_cast<double>(c.value);
  }
}

TEST(FormatFixed, WidthAndIntegerPadding) {
  EXPECT_EQ(FormatFixedWidth(38.004L, 9, 3), "   38.004");
  EXPECT_EQ(FormatFixedWidth(0.0L, 9, 3), "    0.000");
  EXPECT_EQ(FormatFixedWidth(11059.2L, 9, 3), "11059.200");
  EXPECT_EQ(FormatFixedWidth(123456.5L, 3, 1), "123456.5");
  EXPECT_EQ(FormatIntWidth(1, 3), "  1");
  EXPECT_EQ(FormatIntWidth(255, 3), "255");
  EXPECT_EQ(FormatHexByte(0x0D), "0D");
  EXPECT_EQ(FormatHexByte(0xC8), "C8");
}

TEST(ParseReal, AcceptsTheNumberGrammarOnly) {
  struct Case {
    const char* text;
    bool valid;
    double value;
  };
  const Case cases[] = {
      {"9.00", true, 9.0},
      {"+4.5", true, 4.5},
      {"-0.56", true, -0.56},
      {"1.", true, 1.0},
      {".5", true, 0.5},
      {"1e3", true, 1000},
      {"2.5E-1", true, 0.25},
      {"1e-999", true, 0.0},
      {"4,5", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"0x10", false, 0},
      {"1e999", false, 0},
      {"--1", false, 0},
      // Beyond even long double's range: too large is no value, too small is zero.
      {"1e5000", false, 0},
      {"-1e5000", false, 0},
      {"0.001e5000", false, 0},
      {"123456e99999999999999999999", false, 0},
      {"1e-5000", true, 0.0},
      {"-1e-5000", true, 0.0},
      {"1000e-5003", true, 0.0},
      {"0e99999", true, 0.0},
      {"1.5e308", true, 1.5e308},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseReal(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    if (parsed && c.valid) {
      EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
    }
  }
}

// Plain decimals take a quicker road than the general conversion; both must
// give the same nearest double, bit for bit, also at the edges of that road
// (2^53, 19 digits, 22 places).
TEST(ParseReal, PlainDecimalsReadToTheNearestDouble) {
  std::vector<std::string> texts = {"9007199254740992",
                                    "9007199254740993",
                                    "0.9007199254740993",
                                    "1234567890123456789",
                                    "12345678901234567890",
                                    "0.0000000000000000000001",
                                    "0.00000000000000000000001",
                                    "1.005",
                                    "21.125",
                                    "4.35",
                                    "0.1",
                                    "0.",
                                    "-0.00",
                                    "007.50"};
  std::mt19937_64 random(17);
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    text.insert(random() % (text.size() + 1), ".");
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const bool negative = text.front() == '-';
    double expected = 0;
    std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), expected);
    if (negative) expected = -expected;
    const auto parsed = ParseReal(text);
    ASSERT_TRUE(parsed) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*parsed), std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

TEST(ParseReal, FailureCarriesTheStandardMessage) {
  try {
    (void)StrToFloat("4,5");
    FAIL() << "no error";
  } catch (const CommandError& error) {
    EXPECT_STREQ(error.what(), "'4,5' is not a valid floating point value");
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5L), 0);
  EXPECT_EQ(RoundHalfEven(1.5L), 2);
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  EXPECT_EQ(RoundHalfEven(2.51L), 3);
}

TEST(ParseIniInteger, DecimalAndHexForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"-1", -1},
      {"+7", 7},
      {"0x0", 0},
      {"0X1F", 31},
      {"$1", 1},
      {"$ff", 255},
      {"258", 258},
      {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"0x100000000", std::nullopt},
      {"no", std::nullopt},
      {"0x", std::nullopt},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"$", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.expected) << c.text;
}

// Qt sets the C library's locale from the environment; with a decimal-comma
// locale in force, formatting and parsing must still use ".".
TEST(NumberFormat, IgnoresADecimalCommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  EXPECT_EQ(FormatFixed(21.125L, 2), "21.13");
  EXPECT_EQ(FormatFixedWidth(38.004L, 9, 3), "   38.004");
  EXPECT_EQ(ParseReal("4.5"), 4.5);
  EXPECT_FALSE(ParseReal("4,5").has_value());
  EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tavik
