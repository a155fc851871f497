#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <gecode/search.hh>
#include <memory>

#include "shop/score.h"
#include "solver/calendar.h"
#include "solver/cheap_bound.h"
#include "solver/schedule_writer.h"
#include "solver/shop_model.h"
#include "solver/shop_space.h"

namespace solver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned long kRestartScale = 2000;  // failures per Luby unit

double seconds_since(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Stops the search at the time limit or when the cancel flag is raised, and
// reports progress now and then on the way (the search asks it very often).
class LimitStop : public Gecode::Search::Stop {
 public:
  LimitStop(const Options& options, Clock::time_point began, const Progress& progress)
      : options_(options), began_(began), progress_(progress) {}

  bool stop(const Gecode::Search::Statistics& statistics, const Gecode::Search::Options&) override {
    nodes_ = statistics.node;
    if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) {
      cancelled_ = true;
      return true;
    }
    const double now = seconds_since(began_);
    if (now >= options_.timeLimitSeconds) return true;
    if (options_.progress && now >= nextReport_) {
      nextReport_ = now + options_.progressIntervalSeconds;
      Progress progress = progress_;
      progress.seconds = now;
      progress.nodes = nodes_;
      options_.progress(progress);
    }
    return false;
  }

  bool cancelled() const { return cancelled_; }
  uint64_t nodes() const { return nodes_; }

 private:
  const Options& options_;
  Clock::time_point began_;
  const Progress& progress_;  // best and bound, kept up to date by the caller
  double nextReport_ = 0;
  uint64_t nodes_ = 0;
  bool cancelled_ = false;
};

int32_t cheap_quality(const CheapBound& cheap, bool linear) {
  return linear ? static_cast<int32_t>(cheap.linear) : shop::truncated_root(cheap.quadratic);
}

}  // namespace

Result solve(const shop::ShopData& shop, const Options& options) {
  const Clock::time_point began = Clock::now();
  Result result;
  const auto finish = [&result, began](Status status) {
    result.status = status;
    result.seconds = seconds_since(began);
    return result;
  };

  const ModelReading reading = read_model(shop);
  if (!reading.problem.empty()) {
    result.problem = reading.problem;
    return finish(Status::NotModelled);
  }
  const ModelShop& model = reading.shop;
  if (reading.operationWithoutMachine != 0) return finish(Status::NoSchedule);

  Calendars calendars(model);
  const CheapBound cheap = cheap_bound(model, calendars);
  if (!cheap.feasible) return finish(Status::NoSchedule);
  result.bound = cheap_quality(cheap, options.linear);

  auto root = std::make_unique<ShopSpace>(model, calendars, cheap, options.linear);
  if (root->status() == Gecode::SS_FAILED) return finish(Status::NoSchedule);
  // What propagation alone proves before any search.
  result.bound = std::max(result.bound, root->quality_bound());

  Progress progress;
  progress.bound = result.bound;
  LimitStop stop(options, began, progress);
  Gecode::Search::Options searchOptions;
  searchOptions.threads = 1;
  searchOptions.stop = &stop;
  // Branch and bound that restarts from the root after a growing number of
  // failures (Luby sequence): each restart carries the best score so far,
  // whose propagation steers the next descent, so one bad early choice does
  // not hold the whole time limit. A restart that ends within its cutoff has
  // searched the whole tree, so the proof stays complete.
  searchOptions.cutoff = Gecode::Search::Cutoff::luby(kRestartScale);  // the engine deletes it
  Gecode::RBS<ShopSpace, Gecode::BAB> search(root.get(), searchOptions);
  root.reset();

  std::vector<OperationTime> best;
  while (std::unique_ptr<ShopSpace> found{search.next()}) {
    ++result.solutions;
    result.quality = found->quality();
    best = found->times(model);
    progress.best = result.quality;
    if (options.progress) {
      Progress now = progress;
      now.seconds = seconds_since(began);
      now.nodes = search.statistics().node;
      options.progress(now);
    }
  }
  result.nodes = search.statistics().node;

  if (result.solutions > 0) {
    // Every loaded operation belongs to a chain (the model refuses others).
    std::vector<OperationTime> bySlot(
        static_cast<std::size_t>(std::clamp<int>(shop.operations.count, 0, shop.operations.max)));
    std::size_t i = 0;
    for (const ModelPart& part : model.parts) {
      for (const ModelOperation& operation : part.chain) {
        bySlot[static_cast<std::size_t>(operation.slot - 1)] = best[i++];
      }
    }
    result.operations = bySlot;
    result.schedule = write_schedule(shop, model, bySlot);
    result.hasSchedule = true;
  }

  if (!search.stopped()) {
    // The search space is exhausted: the last schedule found is optimal, or
    // there is none.
    if (result.solutions == 0) return finish(Status::NoSchedule);
    result.bound = result.quality;
    return finish(Status::Optimal);
  }
  if (result.solutions > 0 && result.quality <= result.bound) {
    result.bound = result.quality;
    return finish(Status::Optimal);
  }
  if (stop.cancelled()) return finish(Status::Cancelled);
  return finish(result.solutions > 0 ? Status::BestFound : Status::NothingYet);
}

}  // namespace solver
