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
#include "engine/unfinished.h"
#include "shop/records.h"

namespace ui {

// The figures of one schedule-all run.
struct RunFigures {
  int32_t linear = 0;        // the run's score with "Lineární"
  int32_t quadratic = 0;     // the run's score with "Kvadratické"
  int32_t makespan = 0;      // latest end of a placed operation (also in part); 0 when none
  int32_t late_parts = 0;    // parts that the scoring finds late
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

// The host of a comparison: fixed method, linear criterion, no trace, no
// boxes, no labels, no logs, no saves; its own attempt counter and random
// source. Like the chart, it records the machine row in the operation.
class ComparisonHost final : public engine::Host {
 public:
  ComparisonHost(shop::ShopData& shop, std::mt19937::result_type seed)
      : shop_(shop), random_(seed) {}

  void set_method(int method) { method_ = method; }
  // Operations handed to the placement since the last clear.
  const engine::Unfinished& handed() const { return handed_; }
  void clear_handed() { handed_ = {}; }

  bool tracing() const override { return false; }
  void trace_message(std::string_view) override {}
  void message_box(std::string_view) override {}
  void show_operation_on_machine(int operationSlot, int machineRow) override;
  int method() const override { return method_; }
  int criterion() const override { return 0; }
  bool watching() const override { return false; }
  void set_quality_visible(bool) override {}
  void set_quality_caption(std::string_view) override {}
  void set_quality_hint(std::string_view) override {}
  void write_trial_line(std::string_view) override {}
  void save_best_schedule() override {}
  int random_below(int k) override;
  int32_t& attempt() override { return attempt_; }

 private:
  shop::ShopData& shop_;
  std::mt19937 random_;
  engine::Unfinished handed_;
  int method_ = 0;
  int32_t attempt_ = 1;
};

inline constexpr int kRuleCount = 3;  // "Termín", "Nejkratší", "Nejdelší": methods 0..2
inline constexpr int kRandomMethod = 3;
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
  ComparisonHost host_;
  engine::Unfinished unfinished_;
  int32_t best_ = 9999;
};

// Best, median and worst of the random runs by one criterion; the first run
// of equals counts (best: the first to reach it). Median: the lower middle
// run. Empty when there are no runs.
struct RandomSummary {
  RunFigures best, median, worst;
};
std::optional<RandomSummary> summarise(const std::vector<RunFigures>& runs, bool linear_criterion);

}  // namespace ui
