#pragma once
// Where the program's windows-1250 bytes meet Qt's Unicode: a thin adapter
// over shop/czech.h, the one converter of the program.

#include <QString>
#include <string>
#include <string_view>

#include "shop/io_error.h"

namespace ui {

QString from_cp1250(std::string_view bytes);
// A character windows-1250 has no byte for becomes '?'.
std::string to_cp1250(const QString& text);

// "file: reason" for a box; the file name is the shop's bytes, the reason
// UTF-8 (shop/system_reason.h).
QString error_text(const shop::IoError& error);
// The same for a file the user chose: "shown: reason", shown as the user
// knows the path (FolderName::shown), with the platform's separators.
QString file_error_text(const QString& shown, const shop::IoError& error);

}  // namespace ui
