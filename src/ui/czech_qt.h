#pragma once
// Qt's own texts in Czech (file dialogs, standard buttons, the print
// dialog), whatever the locale the program was started under.

#include <QCoreApplication>

namespace ui {

// Installs Qt's Czech translations on the application. Returns false when
// they are not installed on this system (Debian: qt6-translations-l10n);
// Qt's texts then stay English.
bool install_czech_translations(QCoreApplication& app);

}  // namespace ui
