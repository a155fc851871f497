/*
 * Builds the program's modal boxes on QMessageBox and formats folders and method names for
 * display. Both boxes take the title of the parent's top-level window and show their text as plain
 * text, so markup in a message appears literally. ask_choice maps the clicked button back to its
 * index in the caption list.
 */
#include "ui/dialogs.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <system_error>

namespace ui {

void show_message_box(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, parent->window()->windowTitle(), text, QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

int ask_choice(QWidget* parent, const QString& text, const QStringList& buttons) {
  QMessageBox box(QMessageBox::NoIcon, parent->window()->windowTitle(), text, QMessageBox::NoButton,
                  parent);
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> added;
  for (int i = 0; i < buttons.size(); ++i) {
    // The last caption gets RejectRole, so Escape and closing the box both come back as that
    // button.
    const bool cancel = i + 1 == buttons.size();
    added << box.addButton(buttons[i], cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  if (!added.isEmpty()) {
    // The first button is the default for Enter; addButton with a text returns a QPushButton, so
    // this cast holds.
    box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    box.setEscapeButton(added.back());
  }
  box.exec();
  const int chosen = static_cast<int>(added.indexOf(box.clickedButton()));
  // indexOf gives -1 when no added button was clicked; that counts as the cancel, the last index.
  // With no captions at all the result is -1.
  return chosen < 0 ? static_cast<int>(buttons.size()) - 1 : chosen;
}

QString folder_text(const std::filesystem::path& dir) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
  // If absolute() fails, the path is shown as given; otherwise lexically_normal drops "." and ".."
  // parts without touching the disk.
  return QFile::decodeName((error ? dir : absolute.lexically_normal()).c_str());
}

QString method_name(int method) {
  static constexpr std::array<const char16_t*, kMethodCount> kNames = {u"Termín", u"Nejkratší",
                                                                       u"Nejdelší", u"Náhodně"};
  // at() throws std::out_of_range for a method outside 0..3.
  return QString::fromUtf16(kNames.at(static_cast<std::size_t>(method)));
}

}  // namespace ui
