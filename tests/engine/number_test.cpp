/*
 * Checks the engine's text-to-number reading and its float-to-double widening against fixed
 * expected results. The integer and floating-point tests walk tables of text and wanted value,
 * then add single checks where the target type decides the outcome. Refusal is expected as an
 * empty optional, so malformed and out-of-range text look the same to the caller. The tests share
 * no state and can run in any order.
 */
#include "engine/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

struct IntCase {
  const char* text;
  // Empty means the text must be refused, which keeps a refusal apart from a valid 0.
  std::optional<int> want;
};

TEST(NumberTest, WholeNumbersReadOnlyWhenTheWholeTextIsOne) {
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"+7", 7},
      {"-0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},   // one past the top
      {"-2147483649", std::nullopt},  // one past the bottom
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-3", std::nullopt},
      {"++3", std::nullopt},
      {"--3", std::nullopt},
      {"12abc", std::nullopt},
      {"12 ", std::nullopt},
      {" 12", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"abc", std::nullopt},
  };
  // The quoted text names the failing row, since every row fails at this same line; the quotes
  // make "" and "12 " readable.
  for (const auto& c : cases) EXPECT_EQ(eng::parseNumber<int>(c.text), c.want) << '"' << c.text << '"';
}

TEST(NumberTest, WidthAndSignednessOfTheTargetType) {
  EXPECT_EQ(eng::parseNumber<long long>("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(eng::parseNumber<long long>("9223372036854775808"), std::nullopt);
  EXPECT_EQ(eng::parseNumber<unsigned>("4294967295"), 4294967295u);
  // C's strtoul would wrap this to the largest value; here a minus sign on an unsigned target must
  // give no number.
  EXPECT_EQ(eng::parseNumber<unsigned>("-1"), std::nullopt);
  EXPECT_EQ(eng::parseNumber<unsigned>("+1"), 1u);
}

struct FloatCase {
  const char* text;
  std::optional<double> want;
};

TEST(NumberTest, FloatingPointNumbersAreFiniteAndWhole) {
  const FloatCase cases[] = {
      {"0", 0.0},
      {"1.5", 1.5},
      {"-2.25", -2.25},
      {"+0.5", 0.5},
      {".5", 0.5},
      {"3.", 3.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"1e308", 1e308},
      {"1e309", std::nullopt},  // beyond double
      {"1e-400", 0.0},          // nearer zero than any double: zero, as strtod reads it
      {"-1e-400", 0.0},
      {"1e-99999", 0.0},
      {"1e99999", std::nullopt},
      {"-1e309", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"", std::nullopt},
      {"1e", std::nullopt},
      {"1.5s", std::nullopt},
      {"1,5", std::nullopt},
      {"0x1p3", std::nullopt},
      {" 1", std::nullopt},
  };
  // Values are compared exactly. Since -0.0 == 0.0, the "-1e-400" row passes with either sign of
  // zero.
  for (const auto& c : cases) EXPECT_EQ(eng::parseNumber<double>(c.text), c.want) << '"' << c.text << '"';
  EXPECT_EQ(eng::parseNumber<float>("1e39"), std::nullopt);  // beyond float, fine as a double
  EXPECT_EQ(eng::parseNumber<float>("0.25"), 0.25f);
  // The smallest positive float is about 1.4e-45, so 1e-50 must become zero, while too large a
  // value is refused.
  EXPECT_EQ(eng::parseNumber<float>("1e-50"), 0.0f);
  EXPECT_EQ(eng::parseNumber<float>("-1e-50"), 0.0f);
}

TEST(NumberTest, TrimmedFormDropsBlanksAtBothEndsOnly) {
  EXPECT_EQ(eng::parseNumberTrimmed<int>(" \t12\r\n"), 12);
  EXPECT_EQ(eng::parseNumberTrimmed<int>("  -3 "), -3);
  // Only the ends are trimmed, so the inner blank stays and the text is not one whole number.
  EXPECT_EQ(eng::parseNumberTrimmed<int>("1 2"), std::nullopt);
  EXPECT_EQ(eng::parseNumberTrimmed<int>("   "), std::nullopt);
  EXPECT_EQ(eng::parseNumberTrimmed<double>(" 0.5 "), 0.5);
  EXPECT_EQ(eng::trimBlanks("  a b  "), "a b");
  EXPECT_EQ(eng::trimBlanks(" \t "), "");
}

TEST(NumberTest, AFloatWidensToTheDoubleOfItsShortestText) {
  // The digits a float was written with survive as a double; a plain cast would give 0.1f as
  // 0.10000000149011612.
  for (auto [f, want] : {std::pair{0.1f, 0.1}, {0.33f, 0.33}, {-2.5f, -2.5}, {1e-45f, 1e-45}, {3e38f, 3e38}})
    EXPECT_EQ(eng::shortestDouble(f), want) << f;
  EXPECT_EQ(eng::shortestDouble(std::numeric_limits<float>::infinity()), std::numeric_limits<double>::infinity());
  // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(eng::shortestDouble(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
