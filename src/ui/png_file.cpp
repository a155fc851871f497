#include "ui/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <string_view>

#include "shop/file_io.h"

namespace ui {

std::optional<QString> save_png_atomically(const QImage& image, const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    return QStringLiteral("the image could not be encoded as PNG");
  }
  const QByteArray target = QFile::encodeName(path);
  try {
    shop::replace_file(std::filesystem::path(target.toStdString()),
                       std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                       target.toStdString());
  } catch (const shop::IoError& error) {
    return QString::fromUtf8(error.reason());
  }
  return std::nullopt;
}

}  // namespace ui
