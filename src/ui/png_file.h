#pragma once
// Writing the chart image to a file.

#include <QImage>
#include <QString>
#include <optional>

namespace ui {

// Writes image as PNG to path through a temporary file in the same folder
// and a rename, so path holds either what it held before or the whole new
// image. Returns nothing on success, else the system's reason.
std::optional<QString> save_png_atomically(const QImage& image, const QString& path);

}  // namespace ui
