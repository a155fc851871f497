// lunor: evaluates every order of the tasks in lunor.txt on one machine and
// writes the report lunor.prn, both in FOLDER (default: the current folder).
// Silent unless something goes wrong.
//
//   lunor [FOLDER]
//   lunor --help | --version

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "permstudy/lunor_run.h"

namespace {

constexpr const char* kUsage =
    "usage: lunor [FOLDER]\n"
    "       lunor --help | --version\n"
    "\n"
    "Single-machine permutation study. In FOLDER, or in the current folder when\n"
    "no FOLDER is given:\n"
    "  reads  lunor.txt   the task count on the first line, then one task a line:\n"
    "                     its name (the line's first character), processing time,\n"
    "                     due time; 1 to 10 tasks\n"
    "  writes lunor.prn   one block per order of the tasks (completion, tardiness,\n"
    "                     squared tardiness of each), then the two minima\n"
    "Both are 8-bit text with CR LF line ends. Prints nothing when all goes well.\n"
    "\n"
    "Exit status: 0 when the report is complete; 1 after a bad or unreadable\n"
    "lunor.txt or a failed write; 2 when FOLDER cannot be entered or the\n"
    "arguments are wrong.\n";

// Reports a bad argument on stderr and returns 2, the exit status that kUsage promises for wrong
// arguments.
int usage_error(const char* what, const char* arg) {
  std::fprintf(stderr, "lunor: %s '%s'\nTry 'lunor --help'.\n", what, arg);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = nullptr;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // These checks apply only before "--"; after it, even "--help" is taken as the folder name.
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!options_done && arg == "--version") {
      std::printf("lunor %s\n", VESTRA_VERSION);
      return 0;
    }
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    // A lone "-" has size 1, so it is not an option and is taken as a folder named "-".
    if (!options_done && arg.size() > 1 && arg[0] == '-')
      return usage_error("unknown option", argv[i]);
    // Only one folder may be given; a second plain argument ends the program with status 2.
    if (folder != nullptr) return usage_error("more than one folder:", argv[i]);
    folder = argv[i];
  }
  // Changing into FOLDER lets run_lunor work on "." so that lunor.txt and lunor.prn are found by
  // bare name; with no FOLDER, the current folder is used unchanged.
  if (folder != nullptr && ::chdir(folder) != 0) {
    std::fprintf(stderr, "lunor: cannot work in folder '%s': %s\n", folder, std::strerror(errno));
    return 2;
  }
  // run_lunor's result becomes the exit status, and its messages go to stderr.
  return permstudy::run_lunor(".", std::cerr);
}
