// check_shop_folder FOLDER [QUALITY [lin|quad]]
//
// Checks the best schedule saved in FOLDER/Operace.opt against the shop files
// of FOLDER; see kUsage.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "schedule_check/schedule_check.h"
#include "shop/shop_files.h"

namespace {

constexpr const char* kUsage =
    "usage: check_shop_folder FOLDER [QUALITY [lin|quad]]\n"
    "       check_shop_folder --help\n"
    "\n"
    "Checks the best schedule saved in FOLDER/Operace.opt against the shop files\n"
    "of FOLDER (Dily.txt, Operace.txt, Stroje.txt, Kapacity.txt), as a schedule-all\n"
    "run left it: an operation whose times or machine differ from Operace.txt was\n"
    "handed to the placement. Prints one line per fault ('fault: ...'), one line\n"
    "per unfinished part ('unfinished: D03 (D03.2 not placed)'), the makespan and\n"
    "the lateness, an unfinished part counting as ending at 999. With QUALITY, the\n"
    "quality the window reported must equal the recomputed one (linear unless\n"
    "'quad').\n"
    "\n"
    "Faults: times that are not three digits or run backwards; an operation on a\n"
    "machine outside its group, holding more than its duration of the machine's\n"
    "available time, overlapping another on its machine, out of order with\n"
    "another of its part, or holding time after one of its part that did not\n"
    "finish; an operation of no part; a calendar out of time order; a quality\n"
    "that differs. An unfinished part is no fault.\n"
    "\n"
    "Exit status: 0 when there is no fault, 1 when there is one, 2 for bad usage\n"
    "or files that cannot be read.\n";

int bad_usage(const char* what, const char* arg) {
  std::fprintf(stderr, "check_shop_folder: %s '%s'\nTry 'check_shop_folder --help'.\n", what, arg);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // `--help` is recognized only as the sole argument. Anywhere else it reaches the quality parsing
  // below and is rejected as bad usage.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc < 2 || argc > 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The folder is used as given. Which files are opened inside it is left to `load_shop_files` and
  // `BestScheduleReader`.
  const std::string folder = argv[1];
  std::optional<int32_t> reported;
  if (argc >= 3) {
    char* end = nullptr;
    errno = 0;
    // `strtol` in base 10 with checks: `end == argv[2]` rejects an empty or non-numeric argument,
    // `*end` rejects trailing text such as "12x", and `errno` catches overflow. The range test
    // keeps the value within `int32_t`, so "-1" and "3000000000" are both refused.
    const long value = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || errno != 0 || value < 0 || value > INT32_MAX) {
      return bad_usage("not a quality:", argv[2]);
    }
    reported = static_cast<int32_t>(value);
  }
  // The criterion defaults to linear even when a quality is given without `lin` or `quad`. It only
  // affects the comparison with the reported quality, not the printed lateness.
  bool linear = true;
  if (argc == 4) {
    const std::string criterion = argv[3];
    if (criterion != "lin" && criterion != "quad") return bad_usage("not lin or quad:", argv[3]);
    linear = criterion == "lin";
  }

  // There are two copies of the shop. `asLoaded` keeps the records exactly as in the shop files,
  // and `saved` gets the times read from Operace.opt. Every later test of whether an operation was
  // placed compares the two slot by slot.
  shop::ShopData asLoaded;
  shop::ShopData saved;
  try {
    shop::load_shop_files(asLoaded, folder);
    // The copy is taken before reading, so fields the reader does not overwrite (such as each
    // part's `nextOp`) start equal to the loaded ones.
    saved = asLoaded;
    shop::BestScheduleReader reader(folder);
    for (int o = 1; o <= saved.operations.count; ++o) reader.read(saved.operations[o]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "check_shop_folder: %s\n", error.what());
    return 2;
  }

  // This raises `nextOp` in `saved` and returns the given-up operations. It must run before the
  // check, the unfinished list and the lateness below, all of which read `nextOp`.
  const engine::Unfinished givenUp = schedule_check::as_saved_by_a_run(asLoaded, saved);
  const std::vector<std::string> faults =
      schedule_check::check_schedule(asLoaded, saved, givenUp, reported, linear);

  for (const std::string& fault : faults) std::printf("fault: %s\n", fault.c_str());
  for (const std::string& part : schedule_check::unfinished_parts(asLoaded, saved, givenUp)) {
    std::printf("unfinished: %s\n", part.c_str());
  }
  std::printf("makespan (latest end): %d\n", schedule_check::latest_end(asLoaded, saved));
  // Both qualities are always printed, whatever criterion was chosen for the comparison.
  std::printf("lateness: linear %d, quadratic %d\n",
              schedule_check::recomputed_quality(saved, givenUp, true),
              schedule_check::recomputed_quality(saved, givenUp, false));
  std::printf("%s\n", faults.empty() ? "sound" : "NOT SOUND");
  // Exit status 0 or 1 follows the fault list alone; unfinished parts do not change it.
  return faults.empty() ? 0 : 1;
}
