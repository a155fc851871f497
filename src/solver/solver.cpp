#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <gecode/search.hh>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "shop/score.h"
#include "solver/calendar.h"
#include "solver/cheap_bound.h"
#include "solver/schedule_writer.h"
#include "solver/shop_model.h"
#include "solver/shop_space.h"
#include "solver/warm_start.h"

namespace solver {
namespace {

using Clock = std::chrono::steady_clock;

// The search alternates three steps, each under its own failure limit, until
// the time limit (or the budget), a proof or the cancel flag:
//  - a complete branch and bound below the best schedule, whose limit doubles
//    every round; one that ends within its limit proves the best optimal (or
//    that there is no schedule);
//  - a probe of the lowest costs: is there a schedule costing at most
//    bound + step? Proved not, the bound rises past it; the best one found
//    there is optimal;
//  - large neighbourhood search: most operations keep their machine and
//    order from the best schedule, a few parts or a stretch of time are
//    searched afresh, for about as long as the first two steps took (under
//    a budget: for as many failures).
constexpr unsigned long kFirstCompleteFailures = 1000;
constexpr unsigned long kFirstProbeFailures = 500;
constexpr unsigned long kNeighbourhoodFailures = 300;
// Random runs of the warm start: at most this many, and at most this share of
// the time limit.
constexpr int kWarmStartRuns = 2000;
constexpr double kWarmStartShare = 0.05;

bool budgeted(const Options& options) { return options.budget.failures > 0; }

// Seconds since the solve began; under a budget the clock is never read and
// they stay 0.
class Watch {
 public:
  explicit Watch(bool on) : on_(on) {
    if (on_) began_ = Clock::now();
  }
  double seconds() const {
    return on_ ? std::chrono::duration<double>(Clock::now() - began_).count() : 0;
  }

 private:
  bool on_;
  Clock::time_point began_{};
};

// Stops a search at its failure limit, at the time limit or the budget, or
// when the cancel flag is raised, and reports progress now and then on the
// way (the search asks it very often).
class LimitStop : public Gecode::Search::Stop {
 public:
  LimitStop(const Options& options, const Watch& watch, const Progress& progress)
      : options_(options), watch_(watch), progress_(progress) {}

  // For the next search: how many failures it may have.
  void limit_failures(unsigned long failures) {
    failures_ = failures;
    hitFailures_ = false;
  }

  bool stop(const Gecode::Search::Statistics& statistics, const Gecode::Search::Options&) override {
    nodes_ = statisticsNodes_ + statistics.node;
    lastNodes_ = statistics.node;
    failuresTotal_ = statisticsFailures_ + statistics.fail;
    lastFailures_ = statistics.fail;
    if (over()) return true;
    if (statistics.fail >= failures_) {
      hitFailures_ = true;
      return true;
    }
    report();
    return false;
  }

  // The time limit has passed, the budget is spent or the cancel flag is
  // raised.
  bool over() {
    if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) {
      cancelled_ = true;
    }
    if (cancelled_) return true;
    if (budgeted(options_)) return failuresTotal_ >= options_.budget.failures;
    return watch_.seconds() >= options_.timeLimitSeconds;
  }
  // Sends a progress report when one is due, or at once with `now`.
  void report(bool now = false) {
    if (!options_.progress) return;
    const double at = watch_.seconds();
    if (budgeted(options_)) {
      if (!now && nodes_ < nextReportNodes_) return;
      nextReportNodes_ = nodes_ + options_.progressIntervalNodes;
    } else {
      if (!now && at < nextReport_) return;
      nextReport_ = at + options_.progressIntervalSeconds;
    }
    Progress progress = progress_;
    progress.seconds = at;
    progress.nodes = nodes_;
    progress.failures = failuresTotal_;
    options_.progress(progress);
  }
  // A search has ended: its nodes and failures count on.
  void search_ended() {
    statisticsNodes_ += lastNodes_;
    lastNodes_ = 0;
    statisticsFailures_ += lastFailures_;
    lastFailures_ = 0;
  }

  bool cancelled() const { return cancelled_; }
  bool hit_failures() const { return hitFailures_; }
  uint64_t nodes() const { return nodes_; }
  uint64_t failures() const { return failuresTotal_; }

 private:
  const Options& options_;
  const Watch& watch_;
  const Progress& progress_;  // best and bound, kept up to date by the caller
  double nextReport_ = 0;
  uint64_t nextReportNodes_ = 0;
  unsigned long failures_ = 0;
  bool hitFailures_ = false;
  uint64_t statisticsNodes_ = 0;
  uint64_t lastNodes_ = 0;
  uint64_t nodes_ = 0;
  uint64_t statisticsFailures_ = 0;
  uint64_t lastFailures_ = 0;
  uint64_t failuresTotal_ = 0;
  bool cancelled_ = false;
};

int32_t quality_of_cost(int64_t cost, bool linear) {
  return linear ? static_cast<int32_t>(cost) : shop::truncated_root(cost);
}

// The search over one model: its root, the best schedule so far, the bound.
class Search {
 public:
  Search(const ModelShop& model, std::unique_ptr<ShopSpace> root,
         std::unique_ptr<ShopSpace> neighbourhoodRoot, const Options& options, const Watch& watch)
      : model_(model),
        root_(std::move(root)),
        neighbourhoodRoot_(std::move(neighbourhoodRoot)),
        options_(options),
        watch_(watch),
        stop_(options, watch, progress_),
        costBound_(root_->cost().min()) {
    progress_.bound = quality_of_cost(costBound_, options.linear);
    std::map<std::vector<int>, std::vector<int>> groups;
    for (int i = 0; i < model.operation_count(); ++i) {
      if (model.operation(i).machines.size() > 1) groups[model.operation(i).machines].push_back(i);
    }
    for (auto& [machines, operations] : groups) groupOperations_.push_back(std::move(operations));
  }

  // A complete schedule as the first incumbent, when the model admits it.
  void offer(const std::vector<OperationTime>& times) {
    auto space = clone();
    space->post_schedule(times);
    if (space->status() == Gecode::SS_FAILED || !space->cost().assigned()) return;
    take(*space);
  }

  // Searches until a proof, the time limit or the cancel flag.
  void run() {
    unsigned long completeFailures = kFirstCompleteFailures;
    unsigned long probeFailures = kFirstProbeFailures;
    int64_t probeStep = 1;
    while (!proven() && !stop_.over()) {
      const double roundBegan = watch_.seconds();
      const uint64_t roundFailures = stop_.failures();

      auto below = clone();
      if (best_ >= 0) below->post_better_than(best_);
      if (!search<Gecode::BAB<ShopSpace>>(std::move(below), completeFailures)) {
        exhausted_ = true;
        return;
      }
      completeFailures *= 2;

      if (probe(probeStep, probeFailures)) {
        probeStep *= 2;
      } else {
        probeStep = std::max<int64_t>(1, probeStep / 2);
        probeFailures += probeFailures / 2;
      }

      if (best_ >= 0) {
        if (budgeted(options_)) {
          const uint64_t until =
              stop_.failures() +
              std::max<uint64_t>(kNeighbourhoodFailures, stop_.failures() - roundFailures);
          neighbourhoods([this, until] { return stop_.failures() >= until; });
        } else {
          const double until = watch_.seconds() + std::max(0.05, watch_.seconds() - roundBegan);
          neighbourhoods([this, until] { return watch_.seconds() >= until; });
        }
      }
    }
  }

  bool proven() const { return exhausted_ || (best_ >= 0 && best_ <= bound()); }
  bool exhausted() const { return exhausted_; }
  int32_t best() const { return best_; }
  int32_t bound() const { return quality_of_cost(costBound_, options_.linear); }
  const std::vector<OperationTime>& times() const { return times_; }
  int solutions() const { return solutions_; }
  const LimitStop& stop() const { return stop_; }

 private:
  std::unique_ptr<ShopSpace> clone() {
    return std::unique_ptr<ShopSpace>(static_cast<ShopSpace*>(root_->clone()));
  }

  void take(const ShopSpace& space) {
    const int32_t quality = space.quality();
    if (best_ >= 0 && quality >= best_) return;
    best_ = quality;
    times_ = space.times(model_);
    root_->follow(times_);
    ++solutions_;
    progress_.best = best_;
    stop_.report(true);
  }

  // Runs one engine on `space` within `failures`; false when it ended
  // without hitting a limit, so that its space was searched in full.
  template <class Engine>
  bool search(std::unique_ptr<ShopSpace> space, unsigned long failures) {
    if (space->status() == Gecode::SS_FAILED) return false;
    stop_.limit_failures(failures);
    Gecode::Search::Options searchOptions;
    searchOptions.threads = 1;
    searchOptions.stop = &stop_;
    searchOptions.clone = false;  // the engine takes the space itself
    Engine engine(space.release(), searchOptions);
    while (std::unique_ptr<ShopSpace> found{engine.next()}) take(*found);
    stop_.search_ended();
    return engine.stopped();
  }

  // Is there a schedule costing at most bound + step (and below the best)?
  // True when the answer came within the limit: the bound rises past the
  // probed costs, or the best schedule found there is optimal.
  bool probe(int64_t step, unsigned long failures) {
    int64_t target = costBound_ + step - 1;
    if (best_ >= 0) {
      const int64_t belowBest = options_.linear ? best_ - 1 : int64_t{best_} * best_ - 1;
      target = std::min(target, belowBest);
    }
    if (target < costBound_) return true;
    auto space = clone();
    space->post_cost_at_most(static_cast<int>(target));
    const int32_t before = best_;
    if (search<Gecode::BAB<ShopSpace>>(std::move(space), failures)) return false;
    if (best_ == before) {
      costBound_ = target + 1;
      progress_.bound = bound();
      stop_.report(true);
    } else {
      exhausted_ = true;  // nothing below the bound, nothing better up to target
    }
    return true;
  }

  // Until `roundOver` says the round's share is spent.
  template <class RoundOver>
  void neighbourhoods(const RoundOver& roundOver) {
    const int n = model_.operation_count();
    std::vector<bool> relaxed(static_cast<std::size_t>(n));
    std::vector<int> byStart(static_cast<std::size_t>(n));
    while (!proven() && !roundOver() && !stop_.over()) {
      const int parts = static_cast<int>(model_.parts.size());
      relaxedParts_ = std::clamp(relaxedParts_, 1, std::max(1, parts));
      const unsigned kind = random_() % (groupOperations_.empty() ? 2 : 3);
      if (kind == 2) {
        // A stretch of time on one group of several machines: its operations
        // there may change machines and order, the rest of the shop keeps
        // them.
        const auto& group = groupOperations_[random_() % groupOperations_.size()];
        std::vector<int> inGroup = group;
        std::sort(inGroup.begin(), inGroup.end(), [&](int a, int b) {
          return times_[static_cast<std::size_t>(a)].start <
                 times_[static_cast<std::size_t>(b)].start;
        });
        const int size = static_cast<int>(inGroup.size());
        const int count = std::min(size, 2 * relaxedParts_ + 2);
        const int from = static_cast<int>(random_() % static_cast<unsigned>(size - count + 1));
        std::fill(relaxed.begin(), relaxed.end(), false);
        for (int k = from; k < from + count; ++k) {
          relaxed[static_cast<std::size_t>(inGroup[static_cast<std::size_t>(k)])] = true;
        }
      } else if (kind == 0) {
        // Some parts, all their operations.
        std::vector<int> chosen(static_cast<std::size_t>(parts));
        std::iota(chosen.begin(), chosen.end(), 0);
        std::shuffle(chosen.begin(), chosen.end(), random_);
        chosen.resize(static_cast<std::size_t>(relaxedParts_));
        for (int i = 0; i < n; ++i) {
          const int part = model_.flat[static_cast<std::size_t>(i)].part;
          relaxed[static_cast<std::size_t>(i)] =
              std::find(chosen.begin(), chosen.end(), part) != chosen.end();
        }
      } else {
        // A stretch of time: as many operations, running one after the
        // other in the best schedule.
        std::iota(byStart.begin(), byStart.end(), 0);
        std::sort(byStart.begin(), byStart.end(), [&](int a, int b) {
          return times_[static_cast<std::size_t>(a)].start <
                 times_[static_cast<std::size_t>(b)].start;
        });
        const int count = std::min(n, relaxedParts_ * std::max(1, n / std::max(1, parts)));
        const int from = static_cast<int>(random_() % static_cast<unsigned>(n - count + 1));
        std::fill(relaxed.begin(), relaxed.end(), false);
        for (int k = from; k < from + count; ++k) {
          relaxed[static_cast<std::size_t>(byStart[static_cast<std::size_t>(k)])] = true;
        }
      }
      auto space = std::unique_ptr<ShopSpace>(static_cast<ShopSpace*>(neighbourhoodRoot_->clone()));
      space->set_guided(false);  // the neighbourhood is new: no old orders to keep
      space->post_neighbourhood(times_, relaxed);
      space->post_better_than(best_);
      const int32_t before = best_;
      const bool limited = search<Gecode::BAB<ShopSpace>>(std::move(space), kNeighbourhoodFailures);
      // Searched in full without a better schedule: look wider; cut off:
      // narrower.
      if (!limited && best_ == before) ++relaxedParts_;
      if (limited && stop_.hit_failures()) relaxedParts_ = std::max(1, relaxedParts_ - 1);
    }
  }

  const ModelShop& model_;
  std::unique_ptr<ShopSpace> root_;
  // The same model, branching on the machines that decide lateness: the
  // neighbourhoods' root.
  std::unique_ptr<ShopSpace> neighbourhoodRoot_;
  const Options& options_;
  const Watch& watch_;
  Progress progress_;
  LimitStop stop_;
  int64_t costBound_;  // no schedule costs less
  int32_t best_ = -1;
  std::vector<OperationTime> times_;
  int solutions_ = 0;
  bool exhausted_ = false;
  int relaxedParts_ = 2;
  // Per group of several machines: the operations that may use it.
  std::vector<std::vector<int>> groupOperations_;
  std::mt19937 random_{1};
};

}  // namespace

Result solve(const shop::ShopData& shop, const Options& options) {
  const Watch watch(!budgeted(options));
  Result result;
  const ModelReading reading = read_model(shop);
  const auto finish = [&result, &watch, &reading](Status status) {
    result.status = status;
    result.seconds = watch.seconds();
    // A search that proves there is no schedule names a broken interval.
    if (status == Status::kNoSchedule && !result.cause) result.cause = reading.brokenInterval;
    return result;
  };

  if (reading.notModelled) {
    result.cause = reading.notModelled;
    return finish(Status::kNotModelled);
  }
  const ModelShop& model = reading.shop;
  if (reading.noSchedule) {
    result.cause = reading.noSchedule;
    return finish(Status::kNoSchedule);
  }

  Calendars calendars(model);
  const CheapBound cheap = cheap_bound(model, calendars);
  if (!cheap.feasible) return finish(Status::kNoSchedule);
  result.bound = quality_of_cost(options.linear ? cheap.linear : cheap.quadratic, options.linear);

  auto root = std::make_unique<ShopSpace>(model, calendars, cheap, options.linear);
  if (root->status() == Gecode::SS_FAILED) return finish(Status::kNoSchedule);

  // The same model as `root`: it fails only where that does. The
  // neighbourhoods move operations between the machines of their groups, so
  // they decide the machines first, where they decide lateness.
  auto neighbourhoodRoot = std::make_unique<ShopSpace>(model, calendars, cheap, options.linear,
                                                       Branching::kLatenessMachines);
  (void)neighbourhoodRoot->status();
  Search search(model, std::move(root), std::move(neighbourhoodRoot), options, watch);
  const auto keepGoing = [&] {
    const bool cancelled =
        options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
    return !cancelled &&
           (budgeted(options) || watch.seconds() < kWarmStartShare * options.timeLimitSeconds);
  };
  const HeuristicBest heuristic =
      heuristic_best(shop, model, options.linear,
                     budgeted(options) ? options.budget.warmStartRuns : kWarmStartRuns, keepGoing);
  if (heuristic.found) search.offer(heuristic.times);
  search.run();

  result.bound = std::max(result.bound, search.bound());
  result.solutions = search.solutions();
  result.nodes = search.stop().nodes();
  result.failures = search.stop().failures();
  if (search.best() >= 0) {
    // Every loaded operation belongs to a chain (the model refuses others).
    std::vector<OperationTime> bySlot(
        static_cast<std::size_t>(std::clamp<int>(shop.operations.count, 0, shop.operations.max)));
    for (int i = 0; i < model.operation_count(); ++i) {
      bySlot[static_cast<std::size_t>(model.operation(i).slot - 1)] =
          search.times()[static_cast<std::size_t>(i)];
    }
    result.quality = search.best();
    result.schedule = write_schedule(shop, model, bySlot);
    result.hasSchedule = true;
  }

  if (search.exhausted()) {
    // The whole space below the best was searched: the best is optimal, or
    // there is none.
    if (search.best() < 0) return finish(Status::kNoSchedule);
    result.bound = result.quality;
    return finish(Status::kOptimal);
  }
  if (search.proven()) {
    result.bound = result.quality;
    return finish(Status::kOptimal);
  }
  if (search.stop().cancelled()) return finish(Status::kCancelled);
  return finish(result.hasSchedule ? Status::kBestFound : Status::kNothingYet);
}

}  // namespace solver
