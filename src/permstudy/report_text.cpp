#include "permstudy/report_text.h"

#include <charconv>
#include <cstring>

namespace permstudy {

namespace {

char* put_padded(char* p, const char* text, std::size_t length, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (length < w) {
    std::memset(p, ' ', w - length);
    p += w - length;
  }
  std::memcpy(p, text, length);
  return p + length;
}

}  // namespace

char* put_int(char* p, std::int64_t value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return put_padded(p, digits, static_cast<std::size_t>(end - digits), width);
}

char* put_uint128(char* p, uint128 value, int width) {
  // Groups of 19 decimal digits, each fitting 64 bits; at most three for 128 bits.
  constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;
  std::uint64_t groups[3];
  int count = 0;
  do {
    groups[count++] = static_cast<std::uint64_t>(value % kTen19);
    value /= kTen19;
  } while (value != 0);
  char digits[64];
  char* end = std::to_chars(digits, digits + 24, groups[count - 1]).ptr;
  for (int i = count - 2; i >= 0; --i) {
    char group[24];
    const char* group_end = std::to_chars(group, group + sizeof group, groups[i]).ptr;
    const auto n = static_cast<std::size_t>(group_end - group);
    std::memset(end, '0', 19 - n);
    std::memcpy(end + 19 - n, group, n);
    end += 19;
  }
  return put_padded(p, digits, static_cast<std::size_t>(end - digits), width);
}

char* put_fixed3(char* p, double value, int width) {
  // value = m * 2^e exactly. For |value| < 2^53, m * 1000 fits 64 bits, so
  // value * 1000 rounds exactly in integers: to nearest, a tie to even, which
  // is what printf does with the exact binary value. Larger values (which the
  // study never has) and non-finite ones go through the library.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int e = biased == 0 ? -1074 : biased - 1075;
  char digits[kMaxNumberBytes];
  if (biased == 0x7FF || e > 0) {
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3).ptr;
    return put_padded(p, digits, static_cast<std::size_t>(end - digits), width);
  }
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const std::uint64_t scaled = m * 1000;
  std::uint64_t thousandths = 0;
  if (e == 0) {
    thousandths = scaled;
  } else if (-e < 64) {
    const int shift = -e;
    thousandths = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  }  // else below 2^-64 * 2^63: rounds to 0
  char* q = digits;
  if (negative) *q++ = '-';
  q = std::to_chars(q, digits + sizeof digits, thousandths / 1000).ptr;
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  q[0] = '.';
  q[1] = static_cast<char>('0' + decimals / 100);
  q[2] = static_cast<char>('0' + decimals / 10 % 10);
  q[3] = static_cast<char>('0' + decimals % 10);
  return put_padded(p, digits, static_cast<std::size_t>(q + 4 - digits), width);
}

}  // namespace permstudy
