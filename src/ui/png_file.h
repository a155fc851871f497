#pragma once
// Writing the chart image to a file.

#include <QImage>
#include <QString>

namespace ui {

// Writes image as PNG to path through a temporary file in the same folder
// and a rename, so path holds either what it held before or the whole new
// image. Throws shop::IoError (the file and the reason in Czech) when the
// image cannot be encoded or written.
void save_png_atomically(const QImage& image, const QString& path);

}  // namespace ui
