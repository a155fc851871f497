// solver_bench: the exact solver against the heuristics on ft06 (every part
// due at 56) and la01 (due at 667), both criteria.
//
// For each shop and criterion it prints: the time to a proven optimum (or
// "-" when the limit came first), the best found and the bound at 10 s and at
// the full limit with the gap between them, the best of the three fixed
// rules, and the best of N runs of the random rule, each with its gap to the
// solver's bound. Every solver schedule is rescored by the run's own scoring
// from the tables; a mismatch ends the bench with status 1.
//
// Usage: solver_bench [--limit SECONDS] [--runs N] [--seed S]
//                     [--shop DIR]... (default: the two benchmark shops)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/quality.h"
#include "engine/run.h"
#include "engine/silent_host.h"
#include "engine/unfinished.h"
#include "shop/records.h"
#include "shop/score.h"
#include "shop/shop_files.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;

// Best quality of `runs` runs of one rule; -1 when no run placed everything.
int32_t best_of_runs(const shop::ShopData& loaded, int method, bool linear, int runs,
                     uint32_t seed) {
  int32_t best = -1;
  shop::ShopData shop{};
  engine::SilentHost host(seed);
  host.set_method(method);
  host.set_criterion(linear ? 0 : 1);
  for (int r = 0; r < runs; ++r) {
    shop = loaded;
    const engine::RunResult run = engine::rozvrhni_vse(shop, host);
    const int32_t quality = run.quality;
    if (run.unfinished.count() > 0) continue;
    if (best < 0 || quality < best) best = quality;
  }
  return best;
}

// Percent above the bound; above a bound of 0 a percentage means nothing, so
// the distance itself is shown.
std::string gap(int32_t value, int32_t bound) {
  if (value < 0) return "-";
  char text[32];
  if (bound > 0) {
    std::snprintf(text, sizeof text, "%.1f %%", 100.0 * (value - bound) / bound);
  } else {
    std::snprintf(text, sizeof text, "+%d", value - bound);
  }
  return text;
}

const char* status_text(solver::Status status) {
  switch (status) {
    case solver::Status::kOptimal:
      return "optimum proven";
    case solver::Status::kBestFound:
      return "best found";
    case solver::Status::kNoSchedule:
      return "no complete schedule";
    case solver::Status::kNothingYet:
      return "nothing found yet";
    case solver::Status::kCancelled:
      return "cancelled";
    case solver::Status::kNotModelled:
      return "not modelled";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  double limit = 60;
  int runs = 50000;
  uint32_t seed = 20240617;
  std::vector<fs::path> shops;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--limit") == 0)
      limit = std::atof(argv[i + 1]);
    else if (std::strcmp(argv[i], "--runs") == 0)
      runs = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--seed") == 0)
      seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
    else if (std::strcmp(argv[i], "--shop") == 0)
      shops.emplace_back(argv[i + 1]);
  }
  if (shops.empty()) shops = {BENCH_FT06_SHOP, BENCH_LA01_SHOP};

  int status = 0;
  std::printf("%-6s %-9s %10s %18s %18s %-15s %14s %14s\n", "shop", "criterion", "optimum at",
              "best/bound @10s", "best/bound @limit", "status", "rules (gap)", "random (gap)");
  for (const fs::path& dir : shops) {
    shop::ShopData loaded{};
    shop::load_shop_files(loaded, dir);
    for (const bool linear : {true, false}) {
      int32_t bestAt10 = -1;
      int32_t boundAt10 = 0;
      double provenAt = -1;
      solver::Options options;
      options.linear = linear;
      options.timeLimitSeconds = limit;
      options.progress = [&](const solver::Progress& progress) {
        if (progress.seconds <= 10) {
          bestAt10 = progress.best;
          boundAt10 = progress.bound;
        }
      };
      const solver::Result result = solver::solve(loaded, options);
      if (result.status == solver::Status::kOptimal) provenAt = result.seconds;
      if (result.seconds <= 10) {
        bestAt10 = result.quality;
        boundAt10 = result.bound;
      }
      if (result.hasSchedule && engine::schedule_quality(result.schedule, engine::Unfinished{},
                                                         linear) != result.quality) {
        std::printf("MISMATCH: the run's scoring disagrees with the solver\n");
        status = 1;
      }

      int32_t rules = -1;
      for (const int method : {0, 1, 2}) {
        const int32_t q = best_of_runs(loaded, method, linear, 1, seed);
        if (q >= 0 && (rules < 0 || q < rules)) rules = q;
      }
      const int32_t random = best_of_runs(loaded, 3, linear, runs, seed);

      char at[32];
      if (provenAt >= 0)
        std::snprintf(at, sizeof at, "%.2f s", provenAt);
      else
        std::snprintf(at, sizeof at, "-");
      char at10[40];
      char atLimit[40];
      std::snprintf(at10, sizeof at10, "%d/%d (%s)", bestAt10, boundAt10,
                    gap(bestAt10, boundAt10).c_str());
      std::snprintf(atLimit, sizeof atLimit, "%d/%d (%s)", result.quality, result.bound,
                    gap(result.quality, result.bound).c_str());
      char rulesText[40];
      char randomText[40];
      std::snprintf(rulesText, sizeof rulesText, "%d (%s)", rules,
                    gap(rules, result.bound).c_str());
      std::snprintf(randomText, sizeof randomText, "%d (%s)", random,
                    gap(random, result.bound).c_str());
      std::printf("%-6s %-9s %10s %18s %18s %-15s %14s %14s\n", dir.filename().c_str(),
                  linear ? "linear" : "quadratic", at, at10, atLimit, status_text(result.status),
                  rulesText, randomText);
      std::fflush(stdout);
    }
  }
  return status;
}
