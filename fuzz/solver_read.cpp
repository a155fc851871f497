// The fuzz input is cut into the four shop files. The loaded tables go to
// the exact solver: its reading of them into its model (and the words of the
// rule it refuses them on, from the same bytes), and on what it
// models a short search under each criterion within a work budget (no
// clock, so a run does the same work on any machine). Every schedule it returns must pass the
// independent schedule check (where the check can judge the shop), scored as reported, with the
// bound not above it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/quality.h"
#include "engine/unfinished.h"
#include "fuzz/fuzz_dir.h"
#include "schedule_check/schedule_check.h"
#include "shop/io_error.h"
#include "shop/shop_check.h"
#include "shop/shop_file_bytes.h"
#include "shop/shop_files.h"
#include "solver/shop_model.h"
#include "solver/solver.h"

namespace {

constexpr const char* kShopFiles[] = {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile,
                                      shop::kCapacitiesFile};
// A few random runs and a hundred failures: enough to find and prove
// schedules of small shops, while each input stays near a second under ASan.
constexpr solver::Budget kBudget{100, 10};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "solver_read: %s\n", what);
  std::abort();
}

void search_briefly(const shop::ShopData& loaded, bool linear) {
  solver::Options options;
  options.linear = linear;
  options.budget = kBudget;
  const solver::Result result = solver::solve(loaded, options);
  if (result.bound < 0) fail("negative bound");
  if (result.status == solver::Status::kNotModelled) {
    if (!result.cause || result.hasSchedule) fail("not modelled, yet no cause or a schedule");
    return;
  }
  if (!result.hasSchedule) return;
  if (result.bound > result.quality) fail("bound above the schedule found");
  if (result.status == solver::Status::kOptimal && result.bound != result.quality) {
    fail("optimal, yet bound and quality differ");
  }
  if (engine::schedule_quality(result.schedule, engine::Unfinished{}, linear) != result.quality) {
    fail("the run's scoring gives another quality");
  }
  const auto faults = schedule_check::check_schedule(loaded, result.schedule, engine::Unfinished{},
                                                     result.quality, linear);
  // "shop: ..." says the check cannot judge this shop (a calendar out of
  // time order, which the solver, like a run, takes in slot order).
  for (const std::string& fault : faults) {
    if (fault.rfind("shop: ", 0) == 0) return;
  }
  if (!faults.empty()) fail(faults.front().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto input = std::string_view(reinterpret_cast<const char*>(bytes), size);
  const auto pieces = fuzz::sections(input);
  const auto& dir = fuzz::scratch_dir();
  for (std::size_t f = 0; f < 4; ++f) {
    fuzz::put_file(dir, kShopFiles[f], f < pieces.size() ? pieces[f] : std::string_view(),
                   f < pieces.size());
  }
  shop::ShopData loaded;
  try {
    shop::load_shop_files(loaded, dir);
  } catch (const shop::IoError&) {
    return 0;  // a missing file: nothing to solve
  }
  const solver::ModelReading reading = solver::read_model(loaded);
  // The words of a refusal's cause, from the same bytes the tables came from.
  shop::ShopFileBytes files;
  std::string* texts[] = {&files.parts, &files.operations, &files.machines, &files.capacities};
  for (std::size_t f = 0; f < 4 && f < pieces.size(); ++f) *texts[f] = std::string(pieces[f]);
  for (const auto& cause : {reading.notModelled, reading.noSchedule, reading.brokenInterval}) {
    if (!cause) continue;
    if (shop::slot_text(*cause).size() > 1000) fail("an endless reason");
    const std::optional<shop::Finding> worded = shop::finding_for(files, *cause);
    if (worded && worded->text.empty()) fail("a cause worded with no text");
  }
  search_briefly(loaded, true);
  search_briefly(loaded, false);
  return 0;
}
