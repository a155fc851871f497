#include "shop/digits.h"

#include <algorithm>

namespace shop {

int32_t digits_to_int(std::string_view text, int n) {
  const auto count = std::min<std::size_t>(n <= 0 ? 0 : static_cast<std::size_t>(n), text.size());
  // Unsigned arithmetic: long garbage fields wrap instead of overflowing.
  uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    value = value * 10u + static_cast<uint32_t>(code - 48);
  }
  return static_cast<int32_t>(value);
}

std::string int_to_digits(int32_t value, int n) {
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n), '0');
  for (int i = n - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = static_cast<char>(48 + value % 10);
    value /= 10;
  }
  return text;
}

namespace {
template <std::size_t N>
std::array<char, N> fixed_digits(int32_t value) {
  std::array<char, N> text{};
  for (std::size_t i = N; i-- > 0;) {
    text[i] = static_cast<char>(48 + value % 10);
    value /= 10;
  }
  return text;
}
}  // namespace

std::array<char, 3> int_to_digits3(int32_t value) { return fixed_digits<3>(value); }
std::array<char, 2> int_to_digits2(int32_t value) { return fixed_digits<2>(value); }

int32_t compare_fixed(std::string_view a, std::string_view b, int n) {
  const auto count =
      std::min({n <= 0 ? std::size_t{0} : static_cast<std::size_t>(n), a.size(), b.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca > cb ? static_cast<int32_t>(i + 1) : -static_cast<int32_t>(i + 1);
  }
  return 0;
}

int text_compare(std::string_view a, std::string_view b) {
  const auto count = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace shop
