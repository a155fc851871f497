#include "solver/solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "engine/quality.h"
#include "engine/recorder.h"
#include "engine/request_host.h"
#include "schedule_check/schedule_check.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace {

using engine_test::fill;

shop::ShopData load(const std::string& dir) {
  shop::ShopData shop{};
  shop::load_shop_files(shop, dir);
  return shop;
}

// The sample shop with every part due 25 earlier: no schedule is on time, and
// the search does not end within any budget below.
shop::ShopData tight_sample_shop() {
  shop::ShopData shop = load(SHOP_EXAMPLES "/shop");
  for (int p = 1; p <= shop.parts.count; ++p) {
    shop.parts[p].due().set(shop::int_to_digits3(shop::digits_to_int(shop.parts[p].due()) - 25));
  }
  return shop;
}

// What every result must hold: a schedule that the independent check finds
// sound, scored by the run's own scoring exactly as reported, and a bound
// that does not pass it.
void expect_sound(const shop::ShopData& loaded, const solver::Result& result, bool linear,
                  const std::string& where) {
  EXPECT_GE(result.bound, 0) << where;
  if (!result.hasSchedule) return;
  EXPECT_LE(result.bound, result.quality) << where;
  EXPECT_EQ(engine::schedule_quality(result.schedule, engine::Unfinished{}, linear), result.quality)
      << where;
  const auto faults = schedule_check::check_schedule(loaded, result.schedule, engine::Unfinished{},
                                                     result.quality, linear);
  EXPECT_TRUE(faults.empty()) << where << ": " << (faults.empty() ? "" : faults.front());
}

// Every search here has a work budget, not a time limit: what it reaches
// is the same on any machine, however fast or busy.
constexpr uint64_t kFailures = 1000;
solver::Options options_for(bool linear, uint64_t failures = kFailures) {
  solver::Options options;
  options.linear = linear;
  options.budget = {failures, 200};
  return options;
}

// One machine M01 free from 001 with a break 010-015; D01 (8 units, due 009)
// and D02 (6 units, due 012). D01 first ends at 009 on time and D02 runs
// 009-010, pauses, and ends at 020: 8 late. D02 first puts D01 into the break
// and 11 late. So the optimum is 8 under both criteria, with D02 cut.
shop::ShopData pause_shop() {
  shop::ShopData shop;
  fill(shop.parts, {"D01 009 1", "D02 012 1"});
  fill(shop.operations, {"D01 1 M01 08 009 000 000 00", "D02 1 M01 06 012 000 000 00"});
  fill(shop.machines, {"M01       001"});
  fill(shop.capacities, {"M01       001 010", "M01       015 050"});
  return shop;
}

TEST(Solver, BenchmarkAndHandWorkedOptima) {
  struct Case {
    const char* name;
    shop::ShopData shop;
    bool linear;
    int32_t optimum;
  };
  shop::ShopData no_operations = pause_shop();
  no_operations.operations.count = 0;
  const Case cases[] = {
      {"ft06 linear", load(ENGINE_DATA "/ft06"), true, 0},
      {"ft06 quadratic", load(ENGINE_DATA "/ft06"), false, 0},
      {"pause linear", pause_shop(), true, 8},
      {"pause quadratic", pause_shop(), false, 8},
      {"no operations", no_operations, true, 0},
  };
  for (const Case& c : cases) {
    const solver::Result result = solver::solve(c.shop, options_for(c.linear));
    EXPECT_EQ(result.status, solver::Status::kOptimal) << c.name;
    EXPECT_EQ(result.quality, c.optimum) << c.name;
    EXPECT_EQ(result.bound, c.optimum) << c.name;
    expect_sound(c.shop, result, c.linear, c.name);
  }

  const solver::Result pause = solver::solve(pause_shop(), options_for(true));
  ASSERT_TRUE(pause.hasSchedule);
  EXPECT_EQ(engine_test::text_of(pause.schedule.operations[1]), "D01 1 M01 08 009 001 009 01");
  EXPECT_EQ(engine_test::text_of(pause.schedule.operations[2]), "D02 1 M01 06 012 009 020 01");
  EXPECT_EQ(engine_test::text_of(pause.schedule.parts[2]), "D02 012 2");
}

TEST(Solver, NoCompleteScheduleAndShopsItCannotModel) {
  using shop::rules::Rule;
  struct Case {
    const char* name;
    shop::ShopData shop;
    solver::Status status;
    Rule cause;  // the rule the refusal names
    int slot;    // at this slot of its table
  };
  shop::ShopData tooLittleTime = pause_shop();  // 14 units of work, 9 of time
  fill(tooLittleTime.capacities, {"M01       001 010"});
  tooLittleTime.capacities[2] = {};  // slots past the count count too, as in a run
  shop::ShopData noMachine = pause_shop();
  noMachine.operations[2].machineGroup().set("X01");
  shop::ShopData orphan = pause_shop();
  orphan.operations[2].partId().set("D07");
  shop::ShopData skipped = pause_shop();
  fill(skipped.operations, {"D01 1 M01 08 009 000 000 00", "D01 3 M01 06 012 000 000 00"});
  shop::ShopData twin = pause_shop();
  twin.parts[2].id().set("D01");
  // 50 operations of 99 units on one machine: 4950 units of work, 999 of time.
  shop::ShopData crowded = pause_shop();
  fill(crowded.parts, {"D01 999 1", "D02 999 1", "D03 999 1", "D04 999 1", "D05 999 1", "D06 999 1",
                       "D07 999 1", "D08 999 1", "D09 999 1", "D10 999 1"});
  crowded.operations.count = 0;
  for (int p = 1; p <= 10; ++p) {
    for (int k = 1; k <= 5; ++k) {
      engine_test::put(crowded.operations[++crowded.operations.count],
                       "D" + std::string(p < 10 ? "0" : "") + std::to_string(p) + " " +
                           std::to_string(k) + " M01 99 999 000 000 00");
    }
  }
  fill(crowded.capacities, {"M01       000 999"});
  const Case cases[] = {
      {"more work than the machine has time", crowded, solver::Status::kNoSchedule,
       Rule::kWorkBeyondTime, 1},
      {"each part fits alone, not both", tooLittleTime, solver::Status::kNoSchedule,
       Rule::kWorkBeyondTime, 1},
      {"no machine of the group", noMachine, solver::Status::kNoSchedule,
       Rule::kGroupWithoutMachine, 2},
      {"operation of no part", orphan, solver::Status::kNotModelled, Rule::kUnknownPart, 2},
      {"numbers with a gap", skipped, solver::Status::kNotModelled, Rule::kUnexpectedNumber, 2},
      {"two parts with one id", twin, solver::Status::kNotModelled, Rule::kRepeatedPart, 2},
  };
  for (const Case& c : cases) {
    const solver::Result result = solver::solve(c.shop, options_for(true));
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_FALSE(result.hasSchedule) << c.name;
    ASSERT_TRUE(result.cause) << c.name;
    EXPECT_EQ(result.cause->rule, c.cause) << c.name;
    EXPECT_EQ(result.cause->slot, c.slot) << c.name;
  }
}

// No complete schedule that a heuristic finds scores below the bound, on the
// sample shop, la01 and a shop the solver cannot finish in its budget.
TEST(Solver, BoundNeverPassesAHeuristicSchedule) {
  struct Case {
    const char* name;
    shop::ShopData shop;
  };
  const Case cases[] = {
      {"sample shop", load(SHOP_EXAMPLES "/shop")},
      {"la01", load(SHOP_EXAMPLES "/la01")},
      {"tight sample shop", tight_sample_shop()},
  };
  for (const Case& c : cases) {
    for (const bool linear : {true, false}) {
      const std::string where = std::string(c.name) + (linear ? " linear" : " quadratic");
      const solver::Result result = solver::solve(c.shop, options_for(linear));
      ASSERT_TRUE(result.hasSchedule) << where;
      expect_sound(c.shop, result, linear, where);
      int complete = 0;
      const auto onRun = [&](const shop::ShopData& tables, const engine::Unfinished& unfinished,
                             int32_t quality) {
        // Complete: nothing given up and every operation handed over.
        if (unfinished.count() > 0) return;
        for (int p = 1; p <= tables.parts.count; ++p) {
          if (tables.parts[p].nextOp()[0] != result.schedule.parts[p].nextOp()[0]) return;
        }
        ++complete;
        EXPECT_GE(quality, result.bound) << where;
      };
      for (const int method : {0, 1, 2}) {
        engine_test::run_request(c.shop, method, linear ? 0 : 1, 1, 7, onRun);
      }
      engine_test::run_request(c.shop, 3, linear ? 0 : 1, 300, 7, onRun);
      EXPECT_GT(complete, 0) << where;
    }
  }
}

// Shops with real lateness whose optimum another solver proved: the bound
// never passes it and the best never lies below it, whatever the search
// reaches in its budget; within it the bound rises above 0, and the two
// quadratic cases are proven.
TEST(Solver, TightBenchmarkShopsKeepTheOptimumBetweenBoundAndBest) {
  const auto due_at = [](shop::ShopData shop, int due) {
    for (int p = 1; p <= shop.parts.count; ++p) shop.parts[p].due().set(shop::int_to_digits3(due));
    return shop;
  };
  struct Case {
    const char* name;
    shop::ShopData shop;
    bool linear;
    int32_t optimum;
    bool proven;  // within the budget
  };
  const Case cases[] = {
      {"ft06 due 39 linear", due_at(load(ENGINE_DATA "/ft06"), 39), true, 58, false},
      {"ft06 due 47 quadratic", due_at(load(ENGINE_DATA "/ft06"), 47), false, 15, true},
      {"la01 due 566 linear", due_at(load(SHOP_EXAMPLES "/la01"), 566), true, 232, false},
      {"la01 due 566 quadratic", due_at(load(SHOP_EXAMPLES "/la01"), 566), false, 127, true},
  };
  for (const Case& c : cases) {
    const solver::Result result = solver::solve(c.shop, options_for(c.linear));
    EXPECT_EQ(result.status == solver::Status::kOptimal, c.proven) << c.name;
    ASSERT_TRUE(result.hasSchedule) << c.name;
    EXPECT_LE(result.bound, c.optimum) << c.name;
    EXPECT_GE(result.quality, c.optimum) << c.name;
    EXPECT_GT(result.bound, 0) << c.name;
    if (result.status == solver::Status::kOptimal) {
      EXPECT_EQ(result.quality, c.optimum) << c.name;
    }
    expect_sound(c.shop, result, c.linear, c.name);
  }

  // A larger budget proves ft06 due 39 too.
  const solver::Result proven =
      solver::solve(due_at(load(ENGINE_DATA "/ft06"), 39), options_for(true, 20000));
  EXPECT_EQ(proven.status, solver::Status::kOptimal);
  EXPECT_EQ(proven.quality, 58);
}

// The same budget gives the same search: the same schedule, bound and count
// of nodes, every time.
TEST(Solver, ABudgetGivesTheSameResultEveryTime) {
  const shop::ShopData shop = tight_sample_shop();
  const solver::Result first = solver::solve(shop, options_for(true));
  const solver::Result second = solver::solve(shop, options_for(true));
  EXPECT_EQ(first.status, solver::Status::kBestFound);
  EXPECT_EQ(second.status, first.status);
  EXPECT_EQ(second.quality, first.quality);
  EXPECT_EQ(second.bound, first.bound);
  EXPECT_EQ(second.nodes, first.nodes);
  EXPECT_EQ(second.failures, first.failures);
  EXPECT_EQ(first.seconds, 0);  // the clock is never read
  for (int o = 1; o <= shop.operations.count; ++o) {
    EXPECT_EQ(second.schedule.operations[o].bytes, first.schedule.operations[o].bytes) << o;
  }
}

// Progress carries the bound as it rises, never falling, and the best as it
// falls; the last report stays within the result.
TEST(Solver, ProgressShowsTheBoundRising) {
  shop::ShopData shop = load(ENGINE_DATA "/ft06");
  for (int p = 1; p <= shop.parts.count; ++p) shop.parts[p].due().set("039");
  solver::Options options = options_for(true, 5000);
  std::vector<solver::Progress> reports;
  options.progress = [&](const solver::Progress& progress) { reports.push_back(progress); };
  const solver::Result result = solver::solve(shop, options);
  ASSERT_GE(reports.size(), 2u);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].bound, reports[i - 1].bound);
    EXPECT_GE(reports[i].nodes, reports[i - 1].nodes);
    if (reports[i - 1].best >= 0) {
      EXPECT_LE(reports[i].best, reports[i - 1].best);
    }
  }
  EXPECT_GT(reports.back().bound, reports.front().bound);
  EXPECT_LE(reports.back().bound, result.bound);
  EXPECT_EQ(reports.back().best, result.quality);
}

TEST(Solver, LimitAndCancelKeepTheBestFound) {
  const shop::ShopData shop = tight_sample_shop();

  // A budget far too small to prove this shop.
  const solver::Result limited = solver::solve(shop, options_for(true));
  EXPECT_EQ(limited.status, solver::Status::kBestFound);
  EXPECT_LT(limited.bound, limited.quality);
  expect_sound(shop, limited, true, "limited");

  // A time limit already passed: nothing is run, not even the warm start.
  solver::Options timed;
  timed.timeLimitSeconds = 0;
  const solver::Result late = solver::solve(shop, timed);
  EXPECT_EQ(late.status, solver::Status::kNothingYet);
  EXPECT_FALSE(late.hasSchedule);
  EXPECT_GT(late.bound, 0);

  // Cancelled as soon as a schedule is known: that schedule comes back.
  std::atomic<bool> cancel{false};
  solver::Options options = options_for(true, 1'000'000'000);
  options.cancel = &cancel;
  int reports = 0;
  options.progress = [&](const solver::Progress& progress) {
    ++reports;
    if (progress.best >= 0) cancel = true;
  };
  const solver::Result cancelled = solver::solve(shop, options);
  EXPECT_EQ(cancelled.status, solver::Status::kCancelled);
  EXPECT_TRUE(cancelled.hasSchedule);
  EXPECT_GT(reports, 0);
  expect_sound(shop, cancelled, true, "cancelled");

  // Raised before the start: nothing is searched.
  const solver::Result early = solver::solve(shop, options);
  EXPECT_EQ(early.status, solver::Status::kCancelled);
}

// The sample shop with a few random bytes changed, from an alphabet that
// keeps many of them readable: the solver never crashes, and what it returns
// scores as reported.
TEST(Solver, DamagedTablesNeverCrash) {
  std::mt19937 random(11);
  const std::string alphabet = "0123456789 9DM/";
  const shop::ShopData sample = load(SHOP_EXAMPLES "/shop");
  const auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  const auto damage = [&](auto& table) {
    auto& record = table[1 + pick(std::max(1, static_cast<int>(table.count)))];
    record.bytes[static_cast<std::size_t>(pick(static_cast<int>(record.size) - 2))] =
        alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
  };
  for (int round = 0; round < 100; ++round) {
    shop::ShopData shop = sample;
    for (int change = 0; change < 3; ++change) {
      switch (pick(4)) {
        case 0:
          damage(shop.parts);
          break;
        case 1:
          damage(shop.operations);
          break;
        case 2:
          damage(shop.machines);
          break;
        default:
          damage(shop.capacities);
          break;
      }
    }
    const bool linear = round % 2 == 0;
    solver::Options options = options_for(linear, 100);
    options.budget.warmStartRuns = 20;
    const solver::Result result = solver::solve(shop, options);
    if (result.hasSchedule) {
      EXPECT_EQ(engine::schedule_quality(result.schedule, engine::Unfinished{}, linear),
                result.quality);
      EXPECT_LE(result.bound, result.quality);
    }
  }
}

}  // namespace
