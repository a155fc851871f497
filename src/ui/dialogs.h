#pragma once
// What both windows show alike: the modal message box and the names of the
// four methods.

#include <QString>
#include <QWidget>
#include <functional>

namespace ui {

// How a window shows a box; tests put a recorder in its place.
using MessageBoxFn = std::function<void(const QString& text)>;

// The modal box: no icon, the title of parent's window, text as plain text,
// one OK button.
void show_message_box(QWidget* parent, const QString& text);

// "Termín", "Nejkratší", "Nejdelší", "Náhodně": method 0..3, in the order of
// "Metoda".
inline constexpr int kMethodCount = 4;
QString method_name(int method);

}  // namespace ui
