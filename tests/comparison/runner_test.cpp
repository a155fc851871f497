// The comparison's runs against what the window's own requests report, its
// figures on a shop small enough to work out by hand, the random summary and
// cancelling.
#include "comparison/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "logs/logs.h"
#include "schedule_check/schedule_check.h"
#include "shop/shop_files.h"
#include "workbench/controller.h"

namespace {

namespace fs = std::filesystem;
using comparison::RunFigures;

// The window's controls for a "Vše" request; boxes are kept.
struct RequestView : workbench::View {
  int method_ = 0;
  int criterion_ = 0;
  int repetitions_ = 1;
  std::vector<std::string> boxes;

  int method() const override { return method_; }
  int criterion() const override { return criterion_; }
  bool watching() const override { return false; }
  bool history() const override { return false; }
  int repetitions() const override { return repetitions_; }
  int selected_param() const override { return 0; }
  void set_schedule_enabled(bool) override {}
  void show_message(std::string_view text) override { boxes.emplace_back(text); }
  void show_error(const shop::IoError& error) override { boxes.emplace_back(error.what()); }
};

fs::path scratch_copy(const fs::path& shop, const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / "comparison_runner" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(shop, dir, fs::copy_options::recursive);
  fs::create_directories(dir / "vysl");
  return dir;
}

// The qualities a "Vše" request of the window logs, run by run.
std::vector<int32_t> request_qualities(const fs::path& dir, int method, int criterion,
                                       int repetitions, uint32_t seed) {
  RequestView view;
  view.method_ = method;
  view.criterion_ = criterion;
  view.repetitions_ = repetitions;
  workbench::Controller controller(view, dir);
  controller.start();
  controller.seed_random(seed);
  const fs::path log = dir / logs::trial_log_name(logs::next_trial_log_number(dir));
  controller.schedule();
  EXPECT_EQ(view.boxes, std::vector<std::string>{});
  std::ifstream in(log, std::ios::binary);
  std::vector<int32_t> qualities;
  for (std::string line; std::getline(in, line);) qualities.push_back(std::stoi(line.substr(5, 5)));
  return qualities;
}

shop::ShopData load(const fs::path& dir) {
  shop::ShopData shop;
  shop::load_shop_files(shop, dir);
  return shop;
}

TEST(ComparisonRunner, RulesAndRandomRunsScoreAsTheWindowsRequests) {
  constexpr uint32_t kSeed = 4242;
  constexpr int kRandomRuns = 60;
  for (const fs::path& shop : {fs::path(SAMPLE_SHOP), fs::path(LA01_SHOP)}) {
    SCOPED_TRACE(shop.string());
    const fs::path dir = scratch_copy(shop, shop.filename().string());
    const std::atomic<bool> cancel{false};
    comparison::ComparisonRunner runner(load(dir), kSeed);
    const comparison::ComparisonResult result = runner.run(kRandomRuns, cancel);
    ASSERT_FALSE(result.cancelled);
    ASSERT_EQ(result.random.size(), std::size_t{kRandomRuns});
    for (int criterion = 0; criterion <= 1; ++criterion) {
      for (int rule = 0; rule < comparison::kRuleCount; ++rule) {
        SCOPED_TRACE("rule " + std::to_string(rule) + " criterion " + std::to_string(criterion));
        EXPECT_EQ(request_qualities(dir, rule, criterion, 1, kSeed),
                  std::vector<int32_t>{result.rules[rule].quality(criterion == 0)});
      }
      // The rules draw nothing, so the random runs see the request's draws.
      std::vector<int32_t> random;
      for (const RunFigures& run : result.random) random.push_back(run.quality(criterion == 0));
      EXPECT_EQ(request_qualities(dir, comparison::kRandomMethod, criterion, kRandomRuns, kSeed),
                random);
    }
  }
}

// Every run's schedule passes the independent check, which also recomputes
// the score and the latest end.
TEST(ComparisonRunner, RunsPassTheIndependentScheduleCheck) {
  for (const fs::path& dir : {fs::path(SAMPLE_SHOP), fs::path(LA01_SHOP)}) {
    SCOPED_TRACE(dir.string());
    const shop::ShopData asLoaded = load(dir);
    comparison::ComparisonRunner runner(asLoaded, 3);
    for (int run = 0; run < 300; ++run) {
      const int method = std::min(run, comparison::kRandomMethod);
      const RunFigures figures = runner.run_once(method);
      const shop::ShopData& after = runner.last_tables();
      const engine::Unfinished& unfinished = runner.last_unfinished();
      ASSERT_EQ(schedule_check::check_schedule(asLoaded, after, unfinished, figures.linear, true),
                std::vector<std::string>{})
          << "run " << run;
      ASSERT_EQ(schedule_check::recomputed_quality(after, unfinished, false), figures.quadratic);
      ASSERT_EQ(schedule_check::latest_end(asLoaded, after), figures.makespan);
    }
  }
}

// One machine with room for 12 time units. The deadline rule takes D01 (0 to
// 10, due 5), then D02 starts at 10, is cut at 12 and its rest has nowhere to
// go: the scoring counts it as ending at 999 (due 20).
TEST(ComparisonRunner, FiguresOfARunThatGivesUpAnOperation) {
  const fs::path dir = fs::path(testing::TempDir()) / "comparison_runner" / "gives_up";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::pair<const char*, const char*> files[] = {
      {shop::kPartsFile, "D01 005 1\r\nD02 020 1\r\n"},
      {shop::kOperationsFile, "D01 1 FRE 10 030 000 000 00\r\nD02 1 FRE 05 030 000 000 00\r\n"},
      {shop::kMachinesFile, "FRE-01    000\r\n"},
      {shop::kCapacitiesFile, "FRE-01    000 012\r\n"},
  };
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
  comparison::ComparisonRunner runner(load(dir), 1);
  RunFigures expected;
  expected.linear = 5 + 979;
  expected.quadratic = 979;  // the root of 25 + 979 * 979, cut
  expected.makespan = 12;    // D02's placed part ends at 12
  expected.late_parts = 2;
  expected.max_lateness = 979;
  expected.not_placed = 1;
  EXPECT_EQ(runner.run_once(0), expected);
  // Every run starts from the tables as loaded.
  EXPECT_EQ(runner.run_once(0), expected);
}

TEST(ComparisonRunner, SummaryTakesTheFirstOfEqualsAndTheLowerMiddle) {
  // Quadratic values tell the runs apart.
  const std::vector<RunFigures> runs = {
      {5, 50, 0, 0, 0, 0}, {3, 31, 0, 0, 0, 0}, {3, 32, 0, 0, 0, 0},
      {9, 90, 0, 0, 0, 0}, {9, 91, 0, 0, 0, 0}, {1, 95, 0, 0, 0, 0},
  };
  const auto linear = comparison::summarise(runs, true);
  ASSERT_TRUE(linear);
  EXPECT_EQ(linear->best.quadratic, 95);
  EXPECT_EQ(linear->median.quadratic, 32);  // 1 3 3 | 5 9 9: the second 3
  EXPECT_EQ(linear->worst.quadratic, 90);
  const auto quadratic = comparison::summarise(runs, false);
  ASSERT_TRUE(quadratic);
  EXPECT_EQ(quadratic->best.linear, 3);
  EXPECT_EQ(quadratic->median.quadratic, 50);
  EXPECT_EQ(quadratic->worst.quadratic, 95);
  EXPECT_FALSE(comparison::summarise({}, true));
}

// Two comparisons at once on different tables get what each gets alone: the
// engine keeps no state outside the tables and the host it is given.
TEST(ComparisonRunner, TwoComparisonsInThreadsShareNothing) {
  const std::atomic<bool> cancel{false};
  const fs::path shops[] = {SAMPLE_SHOP, LA01_SHOP};
  comparison::ComparisonResult alone[2];
  comparison::ComparisonResult together[2];
  for (int i = 0; i < 2; ++i)
    alone[i] = comparison::ComparisonRunner(load(shops[i]), 9).run(2000, cancel);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 2; ++i) {
      threads.emplace_back([&, i] {
        together[i] = comparison::ComparisonRunner(load(shops[i]), 9).run(2000, cancel);
      });
    }
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(together[i].rules, alone[i].rules);
    EXPECT_EQ(together[i].random, alone[i].random);
  }
}

TEST(ComparisonRunner, CancelStopsBetweenRuns) {
  comparison::ComparisonRunner runner(load(SAMPLE_SHOP), 1);
  std::atomic<bool> cancel{true};
  comparison::ComparisonResult result = runner.run(100, cancel);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.runs_done, 0);

  cancel = false;
  std::vector<int> seen;
  result = runner.run(100, cancel, [&](int done, int total) {
    seen.push_back(done);
    EXPECT_EQ(total, 103);
    if (done == 10) cancel = true;
  });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.runs_done, 10);
  EXPECT_EQ(result.random.size(), std::size_t{7});
  EXPECT_EQ(seen.size(), std::size_t{10});
}

}  // namespace
