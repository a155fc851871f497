// Small shops with machine groups, machines free late and breaks: the solver
// proves an optimum within its work budget, and it is the one an exhaustive
// search over every machine choice and every order of the operations finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <gecode/search.hh>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/quality.h"
#include "engine/recorder.h"
#include "schedule_check/schedule_check.h"
#include "shop/score.h"
#include "solver/calendar.h"
#include "solver/cheap_bound.h"
#include "solver/shop_model.h"
#include "solver/shop_space.h"
#include "solver/solver.h"

namespace {

using engine_test::fill;

// The least cost (sum of lateness, or of its squares) over every schedule
// that starts each operation as early as its part, its machine and the
// calendar let it, in every order and on every machine of its group. Each
// later start ends no earlier, so no other schedule does better.
class Exhaustive {
 public:
  Exhaustive(const solver::ModelShop& model, bool linear)
      : model_(model), calendars_(model), linear_(linear) {}

  int64_t least() {
    std::vector<int> next(model_.parts.size(), 0);
    std::vector<int> partReady(model_.parts.size(), 0);
    std::vector<int> machineReady = model_.freeFrom;
    search(next, partReady, machineReady, 0);
    return best_;
  }

 private:
  void search(std::vector<int>& next, std::vector<int>& partReady, std::vector<int>& machineReady,
              int64_t cost) {
    if (cost >= best_) return;
    bool done = true;
    for (std::size_t p = 0; p < model_.parts.size(); ++p) {
      const solver::ModelPart& part = model_.parts[p];
      if (next[p] == static_cast<int>(part.chain.size())) continue;
      done = false;
      const solver::ModelOperation& op = part.chain[static_cast<std::size_t>(next[p])];
      for (const int machine : op.machines) {
        const solver::EndTable& ends = calendars_.ends(machine, op.duration);
        const auto m = static_cast<std::size_t>(machine - 1);
        int start = std::max(partReady[p], machineReady[m]);
        while (start < solver::kTimes && ends[static_cast<std::size_t>(start)] < 0) ++start;
        if (start >= solver::kTimes) continue;
        const int end = ends[static_cast<std::size_t>(start)];
        const int savedPart = partReady[p];
        const int savedMachine = machineReady[m];
        partReady[p] = end;
        machineReady[m] = end;
        ++next[p];
        int64_t added = 0;
        if (next[p] == static_cast<int>(part.chain.size())) {
          const int64_t late = std::max(0, end - part.due);
          added = linear_ ? late : late * late;
        }
        search(next, partReady, machineReady, cost + added);
        --next[p];
        partReady[p] = savedPart;
        machineReady[m] = savedMachine;
      }
    }
    if (done) best_ = std::min(best_, cost);
  }

  const solver::ModelShop& model_;
  solver::Calendars calendars_;
  bool linear_;
  int64_t best_ = INT64_MAX;
};

std::string record(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string record(const char* format, ...) {
  char text[64];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Three parts of two or three operations on FRE (two machines, the second
// free late) and SOU (one machine with a break, or two with shifts), dues
// tight enough that some part is late.
shop::ShopData small_shop(unsigned seed) {
  std::mt19937 random(seed);
  const auto between = [&random](int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  };
  std::vector<std::string> parts, operations, machines, capacities;
  for (int p = 1; p <= 3; ++p) {
    const int count = between(2, 3);
    int work = 0;
    for (int o = 1; o <= count; ++o) {
      const int duration = between(2, 9);
      work += duration;
      operations.push_back(record("D%02d %d %s %02d 000 000 000 00", p, o,
                                  (o + p) % 2 == 0 ? "FRE" : "SOU", duration));
    }
    parts.push_back(record("D%02d %03d 1", p, work + between(0, 6)));
  }
  machines = {"FRE-01    000", record("FRE-02    %03d", between(3, 12)), "SOU-01    001"};
  capacities = {"FRE-01    000 999", "FRE-02    000 999",
                record("SOU-01    001 %03d", between(6, 12)),
                record("SOU-01    %03d 999", between(14, 18))};
  if (seed % 2 == 1) {
    // A second SOU machine on shifts, closing early.
    machines.push_back("SOU-02    000");
    capacities.push_back("SOU-02    000 008");
    capacities.push_back("SOU-02    011 020");
    capacities.push_back("SOU-02    024 030");
  }
  shop::ShopData shop{};
  const auto put = [](auto& table, const std::vector<std::string>& lines) {
    table.count = 0;
    for (const std::string& line : lines) {
      ++table.count;
      std::string bytes = line + "\r\n";
      std::copy(bytes.begin(), bytes.end(), table[table.count].bytes.begin());
    }
  };
  put(shop.parts, parts);
  put(shop.operations, operations);
  put(shop.machines, machines);
  put(shop.capacities, capacities);
  return shop;
}

TEST(SmallShops, ProvenOptimumMatchesExhaustiveSearch) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const shop::ShopData shop = small_shop(seed);
    const solver::ModelReading reading = solver::read_model(shop);
    ASSERT_FALSE(reading.notModelled) << seed;
    for (const bool linear : {true, false}) {
      const std::string where =
          "shop " + std::to_string(seed) + (linear ? " linear" : " quadratic");
      const int64_t least = Exhaustive(reading.shop, linear).least();
      ASSERT_LT(least, INT64_MAX) << where;
      const int32_t optimum = linear ? static_cast<int32_t>(least) : shop::truncated_root(least);

      solver::Options options;
      options.linear = linear;
      options.budget = {200000, 50};
      const solver::Result result = solver::solve(shop, options);
      EXPECT_EQ(result.status, solver::Status::kOptimal) << where;
      EXPECT_EQ(result.quality, optimum) << where;
      EXPECT_EQ(result.bound, optimum) << where;
      ASSERT_TRUE(result.hasSchedule) << where;
      EXPECT_EQ(engine::schedule_quality(result.schedule, engine::Unfinished{}, linear), optimum)
          << where;
      const auto faults = schedule_check::check_schedule(shop, result.schedule,
                                                         engine::Unfinished{}, optimum, linear);
      EXPECT_TRUE(faults.empty()) << where << ": " << (faults.empty() ? "" : faults.front());
    }
  }
}

// Each way of branching, its search run to the end without a limit, finds
// the optimum on its own: the neighbourhoods' way too, so that a
// neighbourhood searched in full holds no better schedule.
TEST(SmallShops, EveryBranchingSearchedInFullFindsTheOptimum) {
  const solver::Branching branchings[] = {solver::Branching::kOrdersFirst,
                                          solver::Branching::kLatenessMachines};
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const shop::ShopData shop = small_shop(seed);
    const solver::ModelReading reading = solver::read_model(shop);
    ASSERT_FALSE(reading.notModelled) << seed;
    solver::Calendars calendars(reading.shop);
    const solver::CheapBound cheap = solver::cheap_bound(reading.shop, calendars);
    for (const bool linear : {true, false}) {
      const int64_t least = Exhaustive(reading.shop, linear).least();
      const int32_t optimum = linear ? static_cast<int32_t>(least) : shop::truncated_root(least);
      for (const solver::Branching branching : branchings) {
        const std::string where = "shop " + std::to_string(seed) +
                                  (linear ? " linear" : " quadratic") + ", branching " +
                                  std::to_string(static_cast<int>(branching));
        solver::ShopSpace root(reading.shop, calendars, cheap, linear, branching);
        ASSERT_NE(root.status(), Gecode::SS_FAILED) << where;
        Gecode::BAB<solver::ShopSpace> engine(&root);
        int32_t best = -1;
        while (std::unique_ptr<solver::ShopSpace> found{engine.next()}) best = found->quality();
        EXPECT_EQ(best, optimum) << where;
      }
    }
  }
}

}  // namespace
