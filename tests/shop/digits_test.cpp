/*
 * Table tests of the fixed-width helpers. digits_to_int reads exactly n bytes as decimal digits by
 * subtracting '0' from each unsigned byte, with no check. int_to_digits writes a value's last n
 * digits, zero-padded. compare_fixed gives the signed position of the first differing byte, and
 * text_less and text_equal compare unsigned bytes. An n of 0 or less reads nothing and gives 0 or
 * an empty string.
 */
#include "shop/digits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shop::compare_fixed;
using shop::digits_to_int;
using shop::int_to_digits;

TEST(DigitsToInt, ReadsExactlyNCharactersWithoutValidation) {
  const struct {
    std::string text;
    int n;
    int32_t expected;
  } cases[] = {
      {"007", 3, 7},
      {" 7", 2, -153},  // a blank counts as -16
      {"12x", 2, 12},   // the third character is not read
      {"999", 3, 999},
      {"A", 1, 17},
      {"123", 0, 0},
      {"123", -4, 0},
      {"   ", 3, -16 * 100 - 16 * 10 - 16},
      {std::string("\xff", 1), 1, 255 - 48},  // codes are unsigned
  };
  // For " 7": a blank is 32, 32 - 48 = -16, and -16 * 10 + 7 = -153.
  for (const auto& c : cases) {
    EXPECT_EQ(digits_to_int(c.text, c.n), c.expected) << '"' << c.text << "\" n=" << c.n;
  }
}

TEST(IntToDigits, PadsKeepsLastDigitsAndGoesBelowZeroForNegatives) {
  const struct {
    int32_t value;
    int n;
    std::string expected;
  } cases[] = {
      {0, 3, "000"},     {7, 3, "007"},      {1005, 3, "005"},
      {1234, 3, "234"},  {100, 2, "00"},     {-5, 2, "0+"},
      {-15, 3, "0/+"},   {42, 0, ""},        {42, -1, ""},
      {9999, 4, "9999"}, {12345, 4, "2345"}, {INT32_MIN, 2, ",("},  // -4 and -8 below '0'
  };
  // A negative value yields digits below '0': for -15 the tens digit is -1, written '/', and the
  // units digit is -5, written '+'.
  for (const auto& c : cases) {
    EXPECT_EQ(int_to_digits(c.value, c.n), c.expected) << c.value << " n=" << c.n;
  }
  const auto three = shop::int_to_digits3(-15);
  EXPECT_EQ(std::string(three.begin(), three.end()), "0/+");
  const auto two = shop::int_to_digits2(100);
  EXPECT_EQ(std::string(two.begin(), two.end()), "00");
}

TEST(CompareFixed, GivesSignedPositionOfFirstDifference) {
  // The result is the 1-based position of the first difference, negative when the first text is
  // smaller: S01 and S02 differ at 3.
  EXPECT_EQ(compare_fixed("S01", "S02", 3), -3);
  EXPECT_EQ(compare_fixed("S02", "S01", 3), 3);
  EXPECT_EQ(compare_fixed("S01", "S01", 3), 0);
  EXPECT_EQ(compare_fixed("S01", "S09", 2), 0);
  EXPECT_EQ(compare_fixed("\xE1", "a", 1), 1);  // unsigned bytes
}

TEST(TextOrder, IsUnsignedByteOrder) {
  EXPECT_TRUE(shop::text_less("   ", "000"));
  EXPECT_TRUE(shop::text_less("099", "100"));
  EXPECT_FALSE(shop::text_less("100", "100"));
  EXPECT_TRUE(shop::text_less("999", "\xE1\x30\x30"));
  EXPECT_TRUE(shop::text_equal("045", "045"));
}

}  // namespace
