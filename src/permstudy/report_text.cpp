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

char* put_text(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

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
  char digits[kMaxNumberBytes];
  const char* end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3).ptr;
  return put_padded(p, digits, static_cast<std::size_t>(end - digits), width);
}

}  // namespace permstudy
