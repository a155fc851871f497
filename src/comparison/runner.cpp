/*
 * Runs the schedule-all engine repeatedly on a private copy of the loaded tables and reduces each
 * run to one row of figures. Before every run, ComparisonRunner resets its working tables to the
 * loaded ones. figures_of then compares what the run left with those loaded tables and takes
 * lateness from the scoring's walk. run performs the three rule runs, then the random ones, and
 * summarise picks the best, median and worst of the random rows.
 */
#include "comparison/runner.h"

#include <algorithm>
#include <numeric>

#include "engine/quality.h"
#include "engine/run.h"
#include "shop/digits.h"

namespace comparison {

RunFigures figures_of(const shop::ShopData& shop, const shop::ShopData& asLoaded,
                      const engine::Unfinished& unfinished, const engine::Unfinished& handed,
                      int32_t linear) {
  RunFigures figures;
  figures.linear = linear;
  figures.quadratic = engine::schedule_quality(shop, unfinished, false);

  const int operationCount = shop.operations.used();
  // Starts at the operation count and counts down once for each handed operation not given up, so
  // operations never handed stay counted.
  figures.not_placed = operationCount;
  for (int o = 1; o <= operationCount; ++o) {
    if (!handed[o]) continue;
    const shop::TOperation& op = shop.operations[o];
    const shop::TOperation& loaded = asLoaded.operations[o];
    // A given-up operation stays counted in not_placed either way; if its times changed, it still
    // reaches the makespan.
    if (unfinished[o]) {
      // Given up at the first pass: nothing of it was placed.
      if (op.start().str() == loaded.start().str() && op.end().str() == loaded.end().str())
        continue;
    } else {
      --figures.not_placed;
    }
    figures.makespan = std::max(figures.makespan, shop::digits_to_int(op.end()));
  }

  // Late parts and the largest lateness from the scoring's own walk.
  int lastLatePart = 0;
  engine::for_each_lateness(shop, unfinished, [&](const engine::Lateness& late) {
    // Counts a part each time partSlot differs from the previous report, e.g. reports for slots 2,
    // 2, 5 count two late parts.
    if (late.partSlot != lastLatePart) ++figures.late_parts;
    lastLatePart = late.partSlot;
    figures.max_lateness = std::max(figures.max_lateness, late.lateness);
  });
  return figures;
}

ComparisonRunner::ComparisonRunner(const shop::ShopData& tables, std::mt19937::result_type seed)
    : tables_(tables), shop_(tables), host_(seed) {}

RunFigures ComparisonRunner::run_once(int method) {
  // Reset to the tables as loaded, so each run starts from the same data and not from the previous
  // run's schedule.
  shop_ = tables_;
  host_.set_method(method);
  engine::RunResult run = engine::rozvrhni_vse(shop_, host_);
  unfinished_ = run.unfinished;
  return figures_of(shop_, tables_, unfinished_, run.handed, run.quality);
}

ComparisonResult ComparisonRunner::run(int randomRuns, const std::atomic<bool>& cancel,
                                       const std::function<void(int, int)>& progress) {
  ComparisonResult result;
  // For example, -3 gives no random runs and 60000 gives 50000.
  const int runs = std::clamp(randomRuns, 0, kMaxRandomRuns);
  const int total = kRuleCount + runs;
  result.random.reserve(static_cast<std::size_t>(runs));
  for (int done = 0; done < total; ++done) {
    if (cancel.load(std::memory_order_relaxed)) {
      result.cancelled = true;
      break;
    }
    if (done < kRuleCount) {
      // Indices 0..2 are also the rules' method numbers.
      result.rules[static_cast<std::size_t>(done)] = run_once(done);
    } else {
      result.random.push_back(run_once(kRandomMethod));
    }
    result.runs_done = done + 1;
    if (progress) progress(done + 1, total);
  }
  return result;
}

std::optional<RandomSummary> summarise(const std::vector<RunFigures>& runs, bool linear_criterion) {
  if (runs.empty()) return std::nullopt;
  std::vector<std::size_t> order(runs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // stable_sort keeps run order among equal qualities, so order.front() is the first run to
    // reach the best quality.
    return runs[a].quality(linear_criterion) < runs[b].quality(linear_criterion);
  });
  // The worst is the first run of the highest quality, like the best.
  const int32_t worst = runs[order.back()].quality(linear_criterion);
  const auto first_worst = std::find_if(order.begin(), order.end(), [&](std::size_t i) {
    return runs[i].quality(linear_criterion) == worst;
  });
  // With four runs, the median is order[1], the lower middle.
  return RandomSummary{runs[order.front()], runs[order[(order.size() - 1) / 2]],
                       runs[*first_worst]};
}

}  // namespace comparison
