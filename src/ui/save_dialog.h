#pragma once
// The save dialog of both windows' pictures: where it starts, and the name it
// gives back.

#include <QString>
#include <QWidget>
#include <filesystem>

namespace ui {

// A name Qt can open a folder by, for a folder known by its native bytes.
// Qt names files in Unicode, and a folder whose name is not valid UTF-8 has
// no such name (QFile::decodeName turns the odd bytes into U+FFFD, which
// leads nowhere). That folder is named through a handle held open while this
// object lives: /proc/self/fd/N.
class FolderName {
 public:
  explicit FolderName(const std::filesystem::path& dir);
  ~FolderName();
  FolderName(const FolderName&) = delete;
  FolderName& operator=(const FolderName&) = delete;

  const QString& path() const { return path_; }
  // A path under path() as the user knows it (the folder's own name, odd
  // bytes shown as U+FFFD), for the text of a box.
  QString shown(const QString& file) const;

 private:
  int fd_ = -1;
  QString path_;
  QString decoded_;
};

// path with ".png" added when its file name has no suffix at all and it is no
// folder: what the dialog's default suffix does, so the dialog's "replace?"
// prompt was about this very name.
QString with_png_suffix(const QString& path);

// The modal dialog: starts at `proposed` (its folder, its file name), offers
// PNG files and adds the suffix to a bare name. "" when cancelled.
QString ask_png_path(QWidget* parent, const QString& title, const QString& proposed);

}  // namespace ui
