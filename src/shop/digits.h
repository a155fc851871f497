#pragma once
// Digit fields and text order. Times and durations live in the records as
// zero-padded decimal text; these routines convert without any validation so
// that bad bytes give odd numbers, never an error. The small ones are inline:
// the engine and the chart call them thousands of times per schedule.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace shop {

// The number written in the first n characters of text: value = value*10 +
// (code - 48) for each character, whatever it is (a blank counts as -16).
// n <= 0 gives 0. Reads at most text.size() characters.
inline int32_t digits_to_int(std::string_view text, int n) {
  const auto count = std::min<std::size_t>(n <= 0 ? 0 : static_cast<std::size_t>(n), text.size());
  // Unsigned arithmetic: long garbage fields wrap instead of overflowing.
  uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    value = value * 10u + static_cast<uint32_t>(code - 48);
  }
  return static_cast<int32_t>(value);
}
inline int32_t digits_to_int(std::string_view field) {
  return digits_to_int(field, static_cast<int>(field.size()));
}

// value as exactly n characters: zero-padded, the last n digits kept, and a
// negative value giving characters below '0' (-15, 3 -> "0/+"). n <= 0 -> "".
std::string int_to_digits(int32_t value, int n);
namespace detail {
template <std::size_t N>
std::array<char, N> fixed_digits(int32_t value) {
  std::array<char, N> text{};
  for (std::size_t i = N; i-- > 0;) {
    text[i] = static_cast<char>(48 + value % 10);
    value /= 10;
  }
  return text;
}
}  // namespace detail
inline std::array<char, 3> int_to_digits3(int32_t value) { return detail::fixed_digits<3>(value); }
inline std::array<char, 2> int_to_digits2(int32_t value) { return detail::fixed_digits<2>(value); }

// 0 when the first n characters are equal; otherwise +i / -i for the first
// differing position i (1-based), comparing unsigned byte codes.
inline int32_t compare_fixed(std::string_view a, std::string_view b, int n) {
  const auto count =
      std::min({n <= 0 ? std::size_t{0} : static_cast<std::size_t>(n), a.size(), b.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca > cb ? static_cast<int32_t>(i + 1) : -static_cast<int32_t>(i + 1);
  }
  return 0;
}

// Text order of two fields of the same width: byte by byte as unsigned codes.
// Returns <0, 0 or >0. Three blanks sort below "000"; "099" below "100".
inline int text_compare(std::string_view a, std::string_view b) {
  const auto count = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}
inline bool text_less(std::string_view a, std::string_view b) { return text_compare(a, b) < 0; }
inline bool text_equal(std::string_view a, std::string_view b) { return text_compare(a, b) == 0; }

// The same order and equality for fields of a fixed width W, written out so
// that no library call is left in the engine's inner loops.
//
// The first W bytes at a and b are equal.
template <std::size_t W>
bool same_bytes(const char* a, const char* b) {
  static_assert(W == 1 || W == 2 || W == 3 || W == 9);
  if constexpr (W >= 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y && same_bytes<W - 8>(a + 8, b + 8);
  } else if constexpr (W >= 2) {
    uint16_t x;
    uint16_t y;
    std::memcpy(&x, a, 2);
    std::memcpy(&y, b, 2);
    if constexpr (W == 2) {
      return x == y;
    } else {
      return x == y && a[2] == b[2];
    }
  } else {
    return a[0] == b[0];
  }
}

// Text order of two fields of W <= 4 bytes: the bytes read as one big-endian
// number compare exactly as they do one by one as unsigned codes, without a
// branch per byte.
template <std::size_t W>
uint32_t text_key(const char* p) {
  static_assert(W >= 1 && W <= 4);
  uint32_t key = 0;
  for (std::size_t i = 0; i < W; ++i) key = key << 8 | static_cast<unsigned char>(p[i]);
  return key;
}
template <std::size_t W>
bool less_fixed(const char* a, const char* b) {
  return text_key<W>(a) < text_key<W>(b);
}

}  // namespace shop
