#include "ui/dialogs.h"

#include <QMessageBox>
#include <array>

namespace ui {

void show_message_box(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, parent->window()->windowTitle(), text, QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QString method_name(int method) {
  static constexpr std::array<const char16_t*, kMethodCount> kNames = {u"Termín", u"Nejkratší",
                                                                       u"Nejdelší", u"Náhodně"};
  return QString::fromUtf16(kNames.at(static_cast<std::size_t>(method)));
}

}  // namespace ui
