/*
 * Converts between the program's windows-1250 bytes and QString by going through UTF-8 with the
 * shop's converter. It also builds the "name: reason" texts for message boxes.
 */
#include "ui/codec.h"

#include <QDir>

#include "shop/czech.h"

namespace ui {

QString from_cp1250(std::string_view bytes) {
  const std::string utf8 = shop::utf8_of_cp1250(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_cp1250(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return shop::cp1250(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString error_text(const shop::IoError& error) {
  // The file name is shop bytes and is decoded from windows-1250; the reason is already UTF-8.
  return from_cp1250(error.file()) + QStringLiteral(": ") +
         QString::fromUtf8(error.reason().data(), static_cast<qsizetype>(error.reason().size()));
}

QString file_error_text(const QString& shown, const shop::IoError& error) {
  return QDir::toNativeSeparators(shown) + QStringLiteral(": ") +
         QString::fromUtf8(error.reason().data(), static_cast<qsizetype>(error.reason().size()));
}

}  // namespace ui
