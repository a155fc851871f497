#pragma once
// windows-1250 bytes as UTF-8, for the one file written in UTF-8 (the CSV
// export). Bytes with no character in windows-1250 become U+FFFD.

#include <string>
#include <string_view>

namespace plan {

std::string utf8_of_cp1250(std::string_view bytes);

}  // namespace plan
