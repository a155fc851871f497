// The public instances ft06 and la01, mapped onto shops (one interval
// 001-999 per machine, every part due at the optimal makespan + 1): every
// rule and a random request give sound schedules, and a score of 0 comes only
// with the optimal makespan, since no sound schedule beats it.

#include <gtest/gtest.h>

#include <string>

#include "request_host.h"
#include "schedule_check/schedule_check.h"
#include "shop/shop_files.h"

namespace {

struct Instance {
  const char* folder;
  int32_t optimum;  // proven optimal makespan; the shop runs one unit later
};

constexpr Instance kInstances[] = {{ENGINE_DATA "/ft06", 55}, {ENGINE_DATA "/la01", 666}};

// Checks one run; returns false when it failed, so a long request stops early.
bool expect_sound_run(const Instance& instance, const shop::ShopData& loaded,
                      const shop::ShopData& after, const engine::Unfinished& unfinished,
                      int32_t quality, bool linear) {
  const auto faults = schedule_check::check_schedule(loaded, after, unfinished, quality, linear);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
  if (quality == 0) {
    EXPECT_EQ(schedule_check::latest_end(loaded, after) - 1, instance.optimum);
  }
  return faults.empty() && !::testing::Test::HasFailure();
}

TEST(BenchmarkShops, EveryRuleGivesASoundSchedule) {
  for (const Instance& instance : kInstances) {
    shop::ShopData loaded;
    shop::load_shop_files(loaded, instance.folder);
    for (int method = 0; method < 4; ++method) {
      for (int criterion = 0; criterion < 2; ++criterion) {
        SCOPED_TRACE(std::string(instance.folder) + " method " + std::to_string(method) +
                     " criterion " + std::to_string(criterion));
        engine_test::run_request(loaded, method, criterion, 1, 1,
                                 [&](const auto& after, const auto& unfinished, int32_t quality) {
                                   expect_sound_run(instance, loaded, after, unfinished, quality,
                                                    criterion == 0);
                                 });
      }
    }
  }
}

TEST(BenchmarkShops, ARandomRequestSavesASoundSchedule) {
  for (const Instance& instance : kInstances) {
    SCOPED_TRACE(instance.folder);
    shop::ShopData loaded;
    shop::load_shop_files(loaded, instance.folder);
    bool sound = true;
    const engine_test::Request request = engine_test::run_request(
        loaded, 3, 0, 2000, 7, [&](const auto& after, const auto& unfinished, int32_t quality) {
          if (sound) sound = expect_sound_run(instance, loaded, after, unfinished, quality, true);
        });
    ASSERT_TRUE(request.best.has_value());
    expect_sound_run(instance, loaded, *request.best, request.bestUnfinished, request.bestQuality,
                     true);
  }
}

}  // namespace
