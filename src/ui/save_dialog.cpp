/*
 * Gives the save dialog a folder that Qt can open and settles the name the dialog returns.
 * FolderName keeps a folder name that survives the round trip through Qt's codec, and otherwise
 * names the folder by an open descriptor under /proc/self/fd.
 */
#include "ui/save_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

FolderName::FolderName(const std::filesystem::path& dir)
    : decoded_(QFile::decodeName(dir.c_str())) {
  path_ = decoded_;
  // Round-trip check: when encoding the decoded name gives back the same bytes, no byte was lost
  // and no handle is needed.
  if (QFile::encodeName(decoded_) == QByteArray(dir.c_str())) return;
  fd_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // Without a handle the decoded name is the best there is.
  if (fd_ >= 0) path_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

FolderName::~FolderName() {
  if (fd_ >= 0) ::close(fd_);
}

QString FolderName::shown(const QString& file) const {
  // Only paths built on the /proc name get the decoded name back; without a handle path_ already
  // is decoded_.
  if (fd_ < 0 || !file.startsWith(path_ + QLatin1Char('/'))) return file;
  return decoded_ + file.mid(path_.size());
}

QString with_png_suffix(const QString& path) {
  const QFileInfo file(path);
  if (file.fileName().isEmpty() || file.fileName().contains(QLatin1Char('.')) || file.isDir()) {
    return path;
  }
  return path + QStringLiteral(".png");
}

QString ask_png_path(QWidget* parent, const QString& title, const QString& proposed) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Obrázek PNG (*.png)"));
  dialog.setDefaultSuffix(QStringLiteral("png"));
  const QFileInfo start(proposed);
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace ui
