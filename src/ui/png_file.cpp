/*
 * Encodes the image as PNG in memory and hands the bytes to shop::replace_file. A null image or a
 * failed encoding throws shop::IoError with the path before any file is touched.
 */
#include "ui/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <string_view>

#include "shop/file_io.h"

namespace ui {

void save_png_atomically(const QImage& image, const QString& path) {
  const QByteArray target = QFile::encodeName(path);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    throw shop::IoError(target.toStdString(), "obrázek nelze převést do PNG");
  }
  shop::replace_file(std::filesystem::path(target.toStdString()),
                     std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                     target.toStdString());
}

}  // namespace ui
