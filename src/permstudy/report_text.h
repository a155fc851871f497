#pragma once
// The fixed texts of the report lunor.prn and the writing of its numbers.
// The report is windows-1250 text with CR LF line ends; "í" is the byte 0xED.
//
// Numbers are right-aligned in their field, padded with blanks on the left; a
// number longer than its field is written whole and pushes the rest of the
// line to the right. Fixed-point numbers have three decimals and a "."; they
// are rounded exactly as printf's "%.3f" rounds (to nearest, a tie of the
// binary value to even).
//
// The put_* functions write at `p` and return the end of what they wrote;
// the caller provides the room: kMaxNumberBytes, or the field width if wider.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "permstudy/task.h"

namespace permstudy {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kGivenOrderTitle = "Zadany vektor";
inline constexpr std::string_view kPermutationTitle = "P";
inline constexpr std::string_view kColumnHeader =
    "Uloha  \tCelk. cas  Termin    CR   Dokoncen"
    "\xED"
    "  Zpozdeni   Kv.zpoz.\r\n";
inline constexpr std::string_view kMeanLabel = "celkove zpozdeni:";
inline constexpr std::string_view kRmsLabel = "  kva. odchylka:";
inline constexpr std::string_view kMinMeanLabel = " Min. zpozdeni:";
inline constexpr std::string_view kMinRmsLabel = " Min. kv.zpozdeni:";
inline constexpr std::string_view kForLabel = " pro ";
inline constexpr std::string_view kPermutationsLabel = ".permutaci";

// Field widths of a task row, after the name field ("  " and the name).
inline constexpr int kNumberWidth = 10;
// Width of the means on the totals and summary lines.
inline constexpr int kMeanWidth = 8;

// Room enough for any number the study writes: the widest is a 128-bit square
// (39 digits) or a 3-decimal value of a mean, which stays below 2^36.
inline constexpr std::size_t kMaxNumberBytes = 48;

inline char* put_text(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}
char* put_int(char* p, std::int64_t value, int width);
char* put_uint128(char* p, uint128 value, int width);
// For values whose text is at most kMaxNumberBytes long (|value| < 1e40).
char* put_fixed3(char* p, double value, int width);

}  // namespace permstudy
