// vestra: the job-shop scheduling workbench.
//
//   vestra [FOLDER]      work on the shop files in FOLDER (default: the current folder)
//   vestra --check [FOLDER]  check the shop files and print the findings; no window
//   vestra --help        usage, and the files read and written
//   vestra --version
//
// The arguments are handled before QApplication exists, so --help, --version,
// --check and a folder that cannot be entered need no display. The program changes
// into FOLDER and then behaves exactly as when started there: every file is
// opened by its bare name in the working directory.
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shop/shop_check.h"
#include "shop/whole_save.h"
#include "ui/codec.h"
#include "ui/czech_qt.h"
#include "ui/main_window/main_window.h"

namespace {

constexpr const char* kUsage =
    "usage: vestra [FOLDER]\n"
    "       vestra --check [FOLDER]\n"
    "       vestra --help | --version\n"
    "\n"
    "Job-shop scheduling workbench with a Czech window. Works on the shop in\n"
    "FOLDER, or in the current folder when no FOLDER is given.\n"
    "\n"
    "Reads from the folder:\n"
    "  Dily.txt, Operace.txt, Stroje.txt, Kapacity.txt   the shop (record layouts in README.md)\n"
    "  Operace.opt            the best schedule, shown again by \"Obnovit optimální\"\n"
    "Writes into the folder:\n"
    "  rozvrh.prn             history, recreated at every start\n"
    "  Operace.opt            best schedule of the latest \"Vše\" request (replaced)\n"
    "  vysl/OptPrubNNN.txt    one trial log per \"Vše\" request (the folder vysl must exist)\n"
    "All files are windows-1250 text with CR LF line ends.\n"
    "\n"
    "--check reads the four shop files as the program does and prints, one line\n"
    "each, every record that is read otherwise than it was most likely meant\n"
    "(shifted records, a last line without CR LF, unknown parts or machine\n"
    "groups, broken intervals, ...), then a summary. It opens no window and\n"
    "writes nothing; an interrupted save is a finding too. Exit status 0: nothing\n"
    "found, 1: findings, 2: the folder or a file cannot be read (a file that is\n"
    "no regular file, or longer than 1 MiB, counts as unreadable).\n"
    "\n"
    "Exit status: 0 after \"Konec\"; 2 when FOLDER cannot be entered or the\n"
    "arguments are wrong.\n";

// The shop check on the working folder, printed in UTF-8 (the terminal's
// encoding, not the files').
int check_shop_here() {
  // An interrupted save is a finding of its own: --check only reports it,
  // the next start of the window finishes or undoes it.
  const std::vector<std::string> interrupted = shop::interrupted_saves(".");
  for (const std::string& line : interrupted) std::printf("%s\n", line.c_str());
  const shop::FolderCheck check = shop::check_shop_folder(".");
  if (check.error) {
    std::fflush(stdout);
    std::fprintf(stderr, "vestra: %s\n", ui::error_text(*check.error).toUtf8().constData());
    return 2;
  }
  for (const shop::Finding& finding : check.findings) {
    std::printf("%s\n", ui::from_cp1250(shop::finding_line(finding)).toUtf8().constData());
  }
  const std::size_t count = check.findings.size() + interrupted.size();
  std::printf("%s\n", ui::from_cp1250(shop::findings_summary(count)).toUtf8().constData());
  return count == 0 ? 0 : 1;
}

// A save that a kill or a power cut interrupted is finished (its journal
// was complete) or undone before anything reads the shop files.
void recover_interrupted_saves() {
  try {
    shop::recover_saves(".");
  } catch (const shop::IoError& error) {
    std::fprintf(stderr, "vestra: %s\n", ui::error_text(error).toUtf8().constData());
  }
}

int usage_error(const char* what, const char* arg) {
  std::fprintf(stderr, "vestra: %s '%s'\nTry 'vestra --help'.\n", what, arg);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = nullptr;
  bool check = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!options_done && arg == "--version") {
      std::printf("vestra %s\n", VESTRA_VERSION);
      return 0;
    }
    if (!options_done && arg == "--check") {
      check = true;
      continue;
    }
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (!options_done && arg.size() > 1 && arg[0] == '-')
      return usage_error("unknown option", argv[i]);
    if (folder != nullptr) return usage_error("more than one folder:", argv[i]);
    folder = argv[i];
  }
  if (folder != nullptr && ::chdir(folder) != 0) {
    std::fprintf(stderr, "vestra: cannot work in folder '%s': %s\n", folder, std::strerror(errno));
    return 2;
  }
  if (check) return check_shop_here();

  // Qt sees no arguments of ours; its own settings come from the environment
  // (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...).
  recover_interrupted_saves();
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  // Qt's dialogs speak Czech like the window, also under LANG=C.
  ui::install_czech_translations(app);
  ui::MainWindow form(std::filesystem::current_path());
  form.show();
  return app.exec();
}
