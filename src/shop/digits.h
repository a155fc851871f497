#pragma once
// Digit fields and text order. Times and durations live in the records as
// zero-padded decimal text; these routines convert without any validation so
// that bad bytes give odd numbers, never an error.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shop {

// The number written in the first n characters of text: value = value*10 +
// (code - 48) for each character, whatever it is (a blank counts as -16).
// n <= 0 gives 0. Reads at most text.size() characters.
int32_t digits_to_int(std::string_view text, int n);
inline int32_t digits_to_int(std::string_view field) {
  return digits_to_int(field, static_cast<int>(field.size()));
}

// value as exactly n characters: zero-padded, the last n digits kept, and a
// negative value giving characters below '0' (-15, 3 -> "0/+"). n <= 0 -> "".
std::string int_to_digits(int32_t value, int n);
std::array<char, 3> int_to_digits3(int32_t value);
std::array<char, 2> int_to_digits2(int32_t value);

// 0 when the first n characters are equal; otherwise +i / -i for the first
// differing position i (1-based), comparing unsigned byte codes.
int32_t compare_fixed(std::string_view a, std::string_view b, int n);

// Text order of two fields of the same width: byte by byte as unsigned codes.
// Returns <0, 0 or >0. Three blanks sort below "000"; "099" below "100".
int text_compare(std::string_view a, std::string_view b);
inline bool text_less(std::string_view a, std::string_view b) { return text_compare(a, b) < 0; }
inline bool text_equal(std::string_view a, std::string_view b) { return text_compare(a, b) == 0; }

}  // namespace shop
