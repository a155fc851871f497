#pragma once
// The system's reason for a failed file operation, as the user reads it in
// the window's boxes: Czech for the common ones, the system's own text for
// the rare ones. UTF-8, like the system's text.

#include <string>

namespace shop {

std::string system_reason(int errnum);

}  // namespace shop
