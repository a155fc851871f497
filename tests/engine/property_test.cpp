// Generated shops up to the table limits, with times across 0..999, calendars
// with breaks and tight capacities: every rule under both criteria, a random
// request, and hand scheduling of every part must leave schedules that the
// independent check accepts. Each shop comes from one seed, printed on
// failure; SHOP_SEED=n runs that shop alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/hand_scheduling.h"
#include "engine/run.h"
#include "request_host.h"
#include "shop/digits.h"
#include "support/schedule_check.h"

namespace {

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  shop::ShopData shop() {
    shop::ShopData shop;
    const int machineCount = between(1, 10);
    std::vector<std::string> groups;
    for (int m = 1; m <= machineCount; ++m) {
      const std::string group = kGroups[static_cast<std::size_t>(between(0, 4))];
      groups.push_back(group);
      const std::string name = group + "-" + two_digits(m) + "   ";
      put(shop.machines, name + " " + time(one_in(3) ? between(0, 999) : 0));
    }
    add_calendars(shop);

    const int partCount = between(1, 10);
    int operationsLeft = between(partCount, 50);
    for (int p = 1; p <= partCount; ++p) {
      const std::string id = "D" + two_digits(p);
      put(shop.parts, id + " " + time(between(0, 999)) + " 1");
      const int partsAfter = partCount - p;
      const int count = p == partCount
                            ? std::min(operationsLeft, 9)
                            : between(1, std::max(1, std::min(9, operationsLeft - partsAfter)));
      for (int k = 1; k <= count; ++k) {
        // Mostly a group that has machines; now and then one that has none.
        const std::string group = one_in(20) ? "XXX" : groups[pick(groups.size())];
        const int duration = one_in(4) ? between(80, 99) : between(0, 99);
        const int deadline = one_in(30) ? 999 : between(1, 998);
        const std::string end = one_in(3) ? time(between(0, 999)) : "000";
        put(shop.operations, id + " " + std::to_string(k) + " " + group + " " +
                                 two_digits(duration) + " " + time(deadline) + " 000 " + end +
                                 " 00");
      }
      operationsLeft -= count;
    }
    return shop;
  }

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool one_in(int n) { return between(1, n) == 1; }

 private:
  static constexpr const char* kGroups[] = {"FRE", "SOU", "VRT", "BRU", "LIS"};

  std::size_t pick(std::size_t size) {
    return static_cast<std::size_t>(between(0, static_cast<int>(size) - 1));
  }
  static std::string time(int t) { return std::string(shop::int_to_digits(t, 3)); }
  static std::string two_digits(int n) { return std::string(shop::int_to_digits(n, 2)); }

  template <class Table>
  static void put(Table& table, const std::string& line) {
    if (table.count >= Table::max) return;
    auto& record = table[++table.count];
    const std::string bytes = line + "\r\n";
    ASSERT_EQ(bytes.size(), record.bytes.size()) << line;
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  }

  // Each machine gets intervals in time order with breaks between them:
  // wide ones across the whole range, or short ones that split most
  // operations; now and then the first starts at 000 or the last ends at 999.
  void add_calendars(shop::ShopData& shop) {
    const int machineCount = shop.machines.count;
    for (int m = 1; m <= machineCount; ++m) {
      const int room = shop.capacities.max - shop.capacities.count - (machineCount - m);
      const int count = std::min(room, one_in(8) ? 0 : between(1, 12));
      const bool tight = one_in(2);
      std::set<int> points;
      if (one_in(2)) points.insert(0);
      if (one_in(2)) points.insert(999);
      while (static_cast<int>(points.size()) < 2 * count) {
        points.insert(between(0, 999));
      }
      std::vector<int> sorted(points.begin(), points.end());
      sorted.resize(static_cast<std::size_t>(2 * count));
      const std::string name(shop.machines[m].name().str());
      for (int i = 0; i < count; ++i) {
        const int from = sorted[static_cast<std::size_t>(2 * i)];
        int to = sorted[static_cast<std::size_t>(2 * i + 1)];
        if (tight && i + 1 < count) to = std::min(to, from + between(1, 10));
        put(shop.capacities, name + " " + time(from) + " " + time(to));
      }
    }
  }

  std::mt19937 random_;
};

std::string records_of(const shop::ShopData& shop) {
  std::string text;
  auto add = [&text](const auto& table) {
    for (int i = 1; i <= table.count; ++i) {
      text.append(table[i].bytes.begin(), table[i].bytes.end() - 2);
      text += '\n';
    }
  };
  add(shop.parts);
  add(shop.operations);
  add(shop.machines);
  add(shop.capacities);
  return text;
}

void expect_sound(const std::vector<std::string>& faults, const shop::ShopData& loaded,
                  const std::string& what) {
  if (faults.empty()) return;
  std::string text;
  for (const std::string& fault : faults) text += "  " + fault + "\n";
  ADD_FAILURE() << what << ":\n" << text << "shop:\n" << records_of(loaded);
}

void check_shop(uint32_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed) +
               " (rerun alone with SHOP_SEED=" + std::to_string(seed) + ")");
  Generator generator(seed);
  const shop::ShopData loaded = generator.shop();

  for (int method = 0; method < 4; ++method) {
    for (int criterion = 0; criterion < 2; ++criterion) {
      engine_test::run_request(
          loaded, method, criterion, 1, seed,
          [&](const shop::ShopData& after, const engine::Unfinished& unfinished, int32_t quality) {
            expect_sound(
                schedule_check::check_schedule(loaded, after, unfinished, quality, criterion == 0),
                loaded,
                "method " + std::to_string(method) + ", criterion " + std::to_string(criterion));
          });
    }
  }

  const int criterion = generator.between(0, 1);
  const engine_test::Request request =
      engine_test::run_request(loaded, 3, criterion, 8, seed, [](auto&&...) {});
  ASSERT_TRUE(request.best.has_value());  // every score stays below 9999
  expect_sound(schedule_check::check_schedule(loaded, *request.best, request.bestUnfinished,
                                              request.bestQuality, criterion == 0),
               loaded, "best of a random request");

  shop::ShopData byHand = loaded;
  engine_test::RequestHost host(byHand, 0, 0, seed);
  engine::Unfinished unfinished;
  for (int p = 1; p <= byHand.parts.count; ++p) {
    for (int o = 1; o <= byHand.operations.count; ++o) {
      const shop::TOperation& operation = byHand.operations[o];
      if (operation.partId().str() != byHand.parts[p].id().str()) continue;
      if (operation.start().str() == "000" && engine::rozvrhni_operaci(byHand, host, o)) {
        unfinished.mark(o);
      }
    }
  }
  expect_sound(schedule_check::check_schedule(loaded, byHand, unfinished, std::nullopt, true),
               loaded, "hand scheduling of every part");
}

TEST(GeneratedShops, EveryWayOfSchedulingLeavesASoundSchedule) {
  if (const char* only = std::getenv("SHOP_SEED")) {
    check_shop(static_cast<uint32_t>(std::strtoul(only, nullptr, 10)));
    return;
  }
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    check_shop(seed);
    if (::testing::Test::HasFailure()) break;  // one shop's report is enough
  }
}

}  // namespace
