#include "ui/czech_qt.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

bool install_czech_translations(QCoreApplication& app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool any = false;
  // qtbase: dialogs and buttons; the others only add to it where present.
  for (const char* catalogue : {"qtbase", "qt"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QLatin1String(catalogue),
                         QStringLiteral("_"), folder)) {
      app.installTranslator(translator);
      any = true;
    } else {
      delete translator;
    }
  }
  return any;
}

}  // namespace ui
