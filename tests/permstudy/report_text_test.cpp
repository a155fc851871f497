/*
 * Checks the text helpers that write right-aligned numbers into caller buffers: put_fixed3 for
 * three decimals, put_int for 64-bit integers and put_uint128 for 128-bit values. Fixed-point
 * output is compared with snprintf's "%*.3f" over chosen edge values, dense grids and random
 * values. Integer output is compared with literal expected strings. Each helper's return value
 * marks the end of the text it wrote.
 */
#include "permstudy/report_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace permstudy {
namespace {

// The value returned by put_fixed3 ends the text, so only the bytes written are kept.
std::string fixed3(double value, int width) {
  char text[kMaxNumberBytes + 16];
  return std::string(text, put_fixed3(text, value, width));
}

std::string printf_fixed3(double value, int width) {
  char text[400];
  // %*.3f takes the width from an argument, pads on the left and prints three decimals. 400 bytes
  // hold the 40-digit integer part of 1e39.
  std::snprintf(text, sizeof text, "%*.3f", width, value);
  return text;
}

TEST(ReportText, ColumnHeaderHasOneTabAndTheByteForI) {
  EXPECT_EQ(kColumnHeader,
            std::string_view("Uloha  \tCelk. cas  Termin    CR   Dokoncen\xED  Zpozdeni   "
                             "Kv.zpoz.\r\n"));
}

TEST(ReportText, FixedPointRoundsLikePrintf) {
  // Exact binary halves (x.xxx5) go to the even digit, as printf does; 2/3
  // rounds up; a negative value rounding to zero keeps its sign; a value wider
  // than the field is written whole.
  EXPECT_EQ(fixed3(0.0625, 8), "   0.062");
  EXPECT_EQ(fixed3(0.1875, 8), "   0.188");
  EXPECT_EQ(fixed3(-2.5625, 10), "    -2.562");
  EXPECT_EQ(fixed3(2.0 / 3.0, 10), "     0.667");
  EXPECT_EQ(fixed3(-0.0001, 8), "  -0.000");
  EXPECT_EQ(fixed3(30000.0, 8), "30000.000");
  EXPECT_EQ(fixed3(-2147483648.0, 10), "-2147483648.000");

  // Both ends of the exact integer rounding and the values beyond it.
  for (double value :
       {5e-324, -5e-324, 1e-300, 0.0004999999999999999, 0.0005, 0.0015, 0.0025, 4503599627370495.5,
        9007199254740991.0, 9007199254740992.0, 1.8446744073709552e19, 1e39}) {
    EXPECT_EQ(fixed3(value, 8), printf_fixed3(value, 8)) << value;
  }
  // These grids reach ±6250 in steps of 1/16, ±97.65625 in steps of 1/1024 and ±50 in steps of
  // 0.0005. ASSERT stops at the first mismatch instead of reporting thousands.
  for (int k = -100000; k <= 100000; ++k) {
    for (double step : {1.0 / 16, 1.0 / 1024, 0.0005}) {
      const double value = k * step;
      ASSERT_EQ(fixed3(value, 8), printf_fixed3(value, 8)) << value;
    }
  }
  // A fixed seed makes the values the same on every run. Values up to 3e10 often overflow the
  // width of 10.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> wide(-3e10, 3e10);
  for (int i = 0; i < 200000; ++i) {
    const double value = wide(random);
    ASSERT_EQ(fixed3(value, 10), printf_fixed3(value, 10)) << value;
  }
}

TEST(ReportText, WholeNumbersRightAlignedAndWrittenWholeWhenWider) {
  char text[kMaxNumberBytes];
  auto whole = [&](std::int64_t value, int width) {
    return std::string(text, put_int(text, value, width));
  };
  EXPECT_EQ(whole(0, 10), "         0");
  EXPECT_EQ(whole(-12, 10), "       -12");
  EXPECT_EQ(whole(2147483647, 10), "2147483647");
  EXPECT_EQ(whole(-2147483648LL, 10), "-2147483648");
  // Ten characters are not enough for the 11 digits of 21474836470, so all of them are written.
  EXPECT_EQ(whole(21474836470LL, 10), "21474836470");
}

TEST(ReportText, SquaresBeyond64BitsAreExact) {
  char text[kMaxNumberBytes];
  auto whole = [&](uint128 value, int width) {
    return std::string(text, put_uint128(text, value, width));
  };
  const uint128 ten19 = 10'000'000'000'000'000'000u;
  EXPECT_EQ(whole(0, 10), "         0");
  EXPECT_EQ(whole(2500000000u, 10), "2500000000");
  EXPECT_EQ(whole(ten19 - 1, 10), "9999999999999999999");
  EXPECT_EQ(whole(ten19, 10), "10000000000000000000");
  EXPECT_EQ(whole(uint128{1} << 64, 10), "18446744073709551616");
  // 8589934589 squared is past 2^64 and only fits in the 128-bit type.
  EXPECT_EQ(whole(uint128{8589934589u} * 8589934589u, 10), "73786976243298598921");
  EXPECT_EQ(whole(ten19 * ten19 + 7, 10), "100000000000000000000000000000000000007");
  // The largest uint128 has 39 digits, so kMaxNumberBytes must hold at least that many.
  EXPECT_EQ(whole(~uint128{0}, 10), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace permstudy
