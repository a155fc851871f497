// check_shop_folder FOLDER [QUALITY [lin|quad]]
//
// Checks the best schedule saved in FOLDER/Operace.opt against the shop files
// of FOLDER. A saved best schedule should come from a complete run: every
// part is taken as having had all its operations handed to the placement, so
// one not placed shows as a fault. With QUALITY, the quality the window
// reported must equal the recomputed lateness (linear unless "quad").
// Prints the faults, the makespan and the lateness; exits 1 on any fault.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "shop/shop_files.h"
#include "support/schedule_check.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s FOLDER [QUALITY [lin|quad]]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::optional<int32_t> reported =
      argc >= 3 ? std::optional<int32_t>(std::atoi(argv[2])) : std::nullopt;
  const bool linear = argc < 4 || std::string(argv[3]) != "quad";

  shop::ShopData asLoaded;
  shop::ShopData saved;
  try {
    shop::load_shop_files(asLoaded, folder);
    saved = asLoaded;
    shop::BestScheduleReader reader(folder);
    for (int o = 1; o <= saved.operations.count; ++o) reader.read(saved.operations[o]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }

  // Every part scored as having had all its operations handed over.
  for (int p = 1; p <= saved.parts.count; ++p) {
    shop::TPart& part = saved.parts[p];
    for (int o = 1; o <= saved.operations.count; ++o) {
      const shop::TOperation& operation = saved.operations[o];
      if (operation.partId().str() != part.id().str()) continue;
      const auto after = static_cast<char>(static_cast<unsigned char>(operation.opNo()[0]) + 1);
      if (static_cast<unsigned char>(after) > static_cast<unsigned char>(part.nextOp()[0])) {
        part.nextOp()[0] = after;
      }
    }
  }
  const engine::Unfinished none;
  const std::vector<std::string> faults =
      schedule_check::check_schedule(asLoaded, saved, none, reported, linear);

  for (const std::string& fault : faults) std::printf("fault: %s\n", fault.c_str());
  std::printf("makespan (latest end): %d\n", schedule_check::latest_end(asLoaded, saved));
  std::printf("lateness: linear %d, quadratic %d\n",
              schedule_check::recomputed_quality(saved, none, true),
              schedule_check::recomputed_quality(saved, none, false));
  std::printf("%s\n", faults.empty() ? "sound" : "NOT SOUND");
  return faults.empty() ? 0 : 1;
}
