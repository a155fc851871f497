/*
 * Writes value as exactly n characters, filled from the right, so only its last n digits remain
 * (1234, 3 -> "234").
 */
#include "shop/digits.h"

namespace shop {

std::string int_to_digits(int32_t value, int n) {
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n), '0');
  for (int i = n - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = static_cast<char>(48 + value % 10);
    value /= 10;
  }
  return text;
}

}  // namespace shop
