#include "ui/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ui {

namespace {
constexpr const char* kCodepage = "windows-1250";
}

bool cp1250_available() {
  return QStringDecoder(kCodepage).isValid() && QStringEncoder(kCodepage).isValid();
}

QString from_cp1250(std::string_view bytes) {
  static QStringDecoder decoder(kCodepage, QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string to_cp1250(const QString& text) {
  static QStringEncoder encoder(kCodepage, QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace ui
