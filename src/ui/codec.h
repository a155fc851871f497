#pragma once
// The one place where the program's windows-1250 bytes meet Qt's Unicode.

#include <QString>
#include <string>
#include <string_view>

#include "shop/io_error.h"

namespace ui {

// False when this Qt build cannot convert windows-1250 (then no Czech text
// could be shown right; the program refuses to start).
bool cp1250_available();

QString from_cp1250(std::string_view bytes);
std::string to_cp1250(const QString& text);

// "file: reason" for a box; the file name is the shop's bytes, the reason
// UTF-8 (shop/system_reason.h).
QString error_text(const shop::IoError& error);

}  // namespace ui
