#include "ui/png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace ui {

namespace {

QString reason_of(int errnum) { return QString::fromLocal8Bit(std::strerror(errnum)); }

bool write_fully(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

std::optional<QString> save_png_atomically(const QImage& image, const QString& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    return QStringLiteral("the image could not be encoded as PNG");
  }

  const QByteArray target = QFile::encodeName(path);
  // A short name of its own beside the target: the target's name plus a
  // suffix could pass the file system's limit on a name's length.
  const qsizetype slash = target.lastIndexOf('/');
  QByteArray temp = target.left(slash + 1) + ".vestra-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return reason_of(errno);
  // mkostemp makes the file private; give it the mode a new file would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_fully(fd, png);
  int errnum = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    errnum = errno;
  }
  if (ok && ::rename(temp.constData(), target.constData()) != 0) {
    ok = false;
    errnum = errno;
  }
  if (ok) return std::nullopt;
  ::unlink(temp.constData());
  return reason_of(errnum);
}

}  // namespace ui
