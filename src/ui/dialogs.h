#pragma once
// What the windows show alike: the modal message box, the question with
// buttons of its own, a folder as the user reads it, and the names of the
// four methods.
//
// Every window takes its replaceable dialogs one way: a set_... setter per
// dialog, taking a function of a type from here, with the real dialog in
// place until a test puts a recorder there.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>

namespace ui {

// How a window shows a box; tests put a recorder in its place.
using MessageBoxFn = std::function<void(const QString& text)>;

// How a window asks for a path (a file to save, a folder): it proposes one
// to start at; "" when cancelled.
using PathDialogFn = std::function<QString(const QString& proposed)>;

// How a window asks a yes/no question; true for yes.
using QuestionFn = std::function<bool(const QString& question)>;

// The modal box: no icon, the title of parent's window, text as plain text,
// one OK button.
void show_message_box(QWidget* parent, const QString& text);

// How a window asks a question with its own buttons: the text and the
// buttons' captions, the last one the cancel (also Escape and the close
// button); returns the index of the button pressed. Tests answer instead.
using ChoiceFn = std::function<int(const QString& text, const QStringList& buttons)>;

// The modal question: no icon, the title of parent's window, text as plain
// text, the buttons in the order given.
int ask_choice(QWidget* parent, const QString& text, const QStringList& buttons);

// The folder as an absolute, normalised path; odd bytes of its name shown as
// the file system's encoding gives them.
QString folder_text(const std::filesystem::path& dir);

// "Termín", "Nejkratší", "Nejdelší", "Náhodně": method 0..3, in the order of
// "Metoda".
inline constexpr int kMethodCount = 4;
QString method_name(int method);

}  // namespace ui
