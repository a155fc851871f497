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

// A converter object is not safe to share between threads; each thread that
// converts (the window, a comparison worker) keeps its own.
QString from_cp1250(std::string_view bytes) {
  thread_local QStringDecoder decoder(kCodepage, QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string to_cp1250(const QString& text) {
  thread_local QStringEncoder encoder(kCodepage, QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString error_text(const shop::IoError& error) {
  return from_cp1250(error.file()) + QStringLiteral(": ") +
         QString::fromUtf8(error.reason().data(), static_cast<qsizetype>(error.reason().size()));
}

}  // namespace ui
