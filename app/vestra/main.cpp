// vestra: the job-shop scheduling workbench. Works on the shop files in the
// current directory.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>

#include "ui/codec.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!ui::cp1250_available()) {
    // Every text of the shop and of the logs is windows-1250.
    const char* reason = "vestra: this Qt cannot convert windows-1250 text";
    std::fprintf(stderr, "%s\n", reason);
    QMessageBox::critical(nullptr, QStringLiteral("Rozvrh"), QString::fromLatin1(reason));
    return 1;
  }
  TForm1 form(std::filesystem::current_path());
  form.show();
  return app.exec();
}
