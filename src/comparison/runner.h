#pragma once
// The work behind the "Porovnání" window, without Qt: every rule run on a
// private copy of the shop tables, with its own host, so nothing of the main
// window (chart, quality label, attempt counter, random source, logs,
// Operace.opt) is read or changed. Safe to run in a worker thread: it touches
// only its own objects.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/host.h"
#include "engine/rules.h"
#include "engine/silent_host.h"
#include "engine/unfinished.h"
#include "shop/records.h"
#include "shop/score.h"

namespace comparison {

// The figures of one schedule-all run.
struct RunFigures {
  int32_t linear = 0;        // the run's score with "Lineární"
  int32_t quadratic = 0;     // the run's score with "Kvadratické"
  int32_t makespan = 0;      // latest end of a placed operation (also in part); 0 when none
  int32_t late_parts = 0;    // parts that the scoring finds late (unfinished ones included)
  int32_t max_lateness = 0;  // largest lateness the scoring adds up; 0 when none is late
  int32_t not_placed = 0;    // operations of the table not placed in full by the run

  int32_t quality(bool linear_criterion) const { return linear_criterion ? linear : quadratic; }
  friend bool operator==(const RunFigures&, const RunFigures&) = default;
};

// The figures of the tables a run has left. `handed` marks the operations
// the run handed to the placement; one the placement gave up on counts as
// placed in part when its times differ from `asLoaded`, else as not placed.
// `linear` is the run's own linear score.
RunFigures figures_of(const shop::ShopData& shop, const shop::ShopData& asLoaded,
                      const engine::Unfinished& unfinished, const engine::Unfinished& handed,
                      int32_t linear);

inline constexpr int kRuleCount = 3;  // "Termín", "Nejkratší", "Nejdelší": methods 0..2
inline constexpr int kRandomMethod = engine::kRandomMethod;
inline constexpr int kMaxRandomRuns = 50000;

struct ComparisonResult {
  std::array<RunFigures, kRuleCount> rules{};
  std::vector<RunFigures> random;  // in run order
  int runs_done = 0;               // rule runs and random runs
  bool cancelled = false;
};

// Runs each rule once and the random rule `randomRuns` times, every run from
// `tables` as loaded. `cancel` is looked at between runs; a cancelled result
// holds what was done. `progress(done, total)` is called after every run
// (the caller throttles what it passes on).
class ComparisonRunner {
 public:
  ComparisonRunner(const shop::ShopData& tables, std::mt19937::result_type seed);

  RunFigures run_once(int method);
  // The tables and the given-up operations of the last run (for checks).
  const shop::ShopData& last_tables() const { return shop_; }
  const engine::Unfinished& last_unfinished() const { return unfinished_; }
  ComparisonResult run(int randomRuns, const std::atomic<bool>& cancel,
                       const std::function<void(int done, int total)>& progress = {});

 private:
  const shop::ShopData tables_;
  shop::ShopData shop_;
  engine::SilentHost host_;  // "Kritérium" 0
  engine::Unfinished unfinished_;
};

// Best, median and worst of the random runs by one criterion; the first run
// of equals counts (best: the first to reach it). Median: the lower middle
// run. Empty when there are no runs.
struct RandomSummary {
  RunFigures best, median, worst;
};
std::optional<RandomSummary> summarise(const std::vector<RunFigures>& runs, bool linear_criterion);

}  // namespace comparison
