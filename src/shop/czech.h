#pragma once
// The program's one windows-1250 converter: one table of the code page's
// upper half, read both ways. Czech messages are written in the sources as
// UTF-8 and shown from windows-1250 bytes, like every other text of the
// program; the window's Qt texts pass through here too (ui/codec.h).

#include <string>
#include <string_view>

namespace shop {

// The windows-1250 bytes of a UTF-8 text. ASCII passes unchanged; a character
// windows-1250 has no byte for becomes '?'.
std::string cp1250(std::string_view utf8);

// The UTF-8 text of windows-1250 bytes, for the one file written in UTF-8
// (the CSV export). Bytes with no character in windows-1250 become U+FFFD.
std::string utf8_of_cp1250(std::string_view bytes);

}  // namespace shop
