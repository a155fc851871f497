/*
 * Converts UTF-8 text to windows-1250 bytes. ASCII passes through; each longer sequence is decoded
 * to a code point and looked up in kMappings, and any code point not listed becomes '?'.
 */
#include "shop/czech.h"

#include <cstdint>

namespace shop {

namespace {

struct Mapping {
  char32_t code;
  unsigned char byte;
};

// The letters of Czech and Slovak and the few punctuation marks the messages use.
constexpr Mapping kMappings[] = {
    {U'á', 0xE1}, {U'č', 0xE8}, {U'ď', 0xEF}, {U'é', 0xE9}, {U'ě', 0xEC}, {U'í', 0xED},
    {U'ň', 0xF2}, {U'ó', 0xF3}, {U'ř', 0xF8}, {U'š', 0x9A}, {U'ť', 0x9D}, {U'ú', 0xFA},
    {U'ů', 0xF9}, {U'ý', 0xFD}, {U'ž', 0x9E}, {U'Á', 0xC1}, {U'Č', 0xC8}, {U'Ď', 0xCF},
    {U'É', 0xC9}, {U'Ě', 0xCC}, {U'Í', 0xCD}, {U'Ň', 0xD2}, {U'Ó', 0xD3}, {U'Ř', 0xD8},
    {U'Š', 0x8A}, {U'Ť', 0x8D}, {U'Ú', 0xDA}, {U'Ů', 0xD9}, {U'Ý', 0xDD}, {U'Ž', 0x8E},
    {U'ä', 0xE4}, {U'ô', 0xF4}, {U'ľ', 0xBE}, {U'ĺ', 0xE5}, {U'ŕ', 0xE0}, {U'–', 0x96},
    {U'„', 0x84}, {U'“', 0x93}, {U'×', 0xD7},
};

}  // namespace

std::string cp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // A byte from 0x80 to 0xBF has length 1 and code 0, which is not in the table, so it becomes
    // '?'. A three-byte lead keeps its low four bits (0x7F >> 3), and each continuation byte adds
    // six more.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = length == 1 ? 0 : lead & (0x7F >> length);
    // A sequence cut off by the end of the text decodes only the bytes present; i still advances
    // by the full length, which ends the loop.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    char byte = '?';
    // Linear scan over the table; no match leaves '?'.
    for (const Mapping& m : kMappings) {
      if (m.code == code) byte = static_cast<char>(m.byte);
    }
    out.push_back(byte);
    i += length;
  }
  return out;
}

}  // namespace shop
