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
#include "schedule_check/schedule_check.h"
#include "shop/digits.h"
#include "shop/shop_files.h"

namespace {

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  shop::ShopData shop() {
    shop::ShopData shop;
    // Groups of 1 to 3 machines; in a group of several, one machine's
    // intervals may all end early while the others' go on.
    std::vector<std::string> groups;
    std::vector<int> closesAt;  // per machine: its intervals end by then
    int group = 0;
    while (shop.machines.count < shop.machines.max && (groups.empty() || !one_in(4))) {
      const std::string name = kGroups[static_cast<std::size_t>(group++ % 5)];
      const int size = std::min(between(1, 3), shop.machines.max - shop.machines.count);
      const int early = size > 1 && one_in(2) ? between(1, size) : 0;
      for (int k = 1; k <= size; ++k) {
        const int m = shop.machines.count + 1;
        put(shop.machines,
            name + "-" + two_digits(m) + "    " + time(one_in(3) ? between(0, 999) : 0));
        closesAt.push_back(k == early ? between(5, 500) : 999);
      }
      groups.push_back(name);
    }
    add_calendars(shop, closesAt);

    // Now and then every duration of the shop is 99 (the shortest rule offers
    // nothing) or 00 (the longest rule offers nothing).
    const int sameDuration = one_in(12) ? 99 : one_in(11) ? 0 : -1;
    const bool tightDues = one_in(3);
    const int partCount = between(1, 10);
    int operationsLeft = between(partCount, 50);
    for (int p = 1; p <= partCount; ++p) {
      const std::string id = "D" + two_digits(p);
      const int partsAfter = partCount - p;
      const int count = p == partCount
                            ? std::min(operationsLeft, 9)
                            : between(1, std::max(1, std::min(9, operationsLeft - partsAfter)));
      std::vector<std::string> lines;
      int work = 0;
      for (int k = 1; k <= count; ++k) {
        // Mostly a group that has machines; now and then one that has none
        // (a typo, or a group whose machines are all missing).
        const std::string opGroup = one_in(20)   ? std::string(one_in(2) ? "XXX" : "LSI")
                                    : one_in(30) ? kGroups[static_cast<std::size_t>(group % 5 + 5)]
                                                 : groups[pick(groups.size())];
        const int duration = sameDuration >= 0 ? sameDuration
                             : one_in(8)       ? 99
                             : one_in(8)       ? 0
                             : one_in(4)       ? between(80, 99)
                                               : between(0, 99);
        work += duration;
        const int deadline = one_in(30) ? 999 : between(1, 998);
        const std::string end = one_in(3) ? time(between(0, 999)) : "000";
        lines.push_back(id + " " + std::to_string(k) + " " + opGroup + " " + two_digits(duration) +
                        " " + time(deadline) + " 000 " + end + " 00");
      }
      // A tight due leaves the part little or no room beyond its own work.
      const int due = tightDues ? std::min(998, work + between(0, 20)) : between(0, 999);
      put(shop.parts, id + " " + time(due) + " 1");
      for (const std::string& line : lines) put(shop.operations, line);
      operationsLeft -= count;
    }
    return shop;
  }

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool one_in(int n) { return between(1, n) == 1; }

 private:
  // The last five have no machines ever.
  static constexpr const char* kGroups[] = {"FRE", "SOU", "VRT", "BRU", "LIS",
                                            "PIL", "SVA", "FRZ", "OBR", "LAK"};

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
  // A machine that closes early has only intervals that end by then.
  void add_calendars(shop::ShopData& shop, const std::vector<int>& closesAt) {
    const int machineCount = shop.machines.count;
    for (int m = 1; m <= machineCount; ++m) {
      const int last = closesAt[static_cast<std::size_t>(m - 1)];
      const int room = shop.capacities.max - shop.capacities.count - (machineCount - m);
      const int count = std::min({room, one_in(8) ? 0 : between(1, 12), (last + 1) / 2});
      const bool tight = one_in(2);
      std::set<int> points;
      if (one_in(2)) points.insert(0);
      if (one_in(2)) points.insert(last);
      while (static_cast<int>(points.size()) < 2 * count) {
        points.insert(between(0, last));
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

std::string text_of(const shop::TOperation& operation) {
  return std::string(operation.bytes.begin(), operation.bytes.end() - 2);
}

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
    unfinished.mark(engine::place_part_by_hand(byHand, host, byHand.parts[p].id().str(), {}));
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

// A shop as a new user writes it: 4 parts, 12 operations, LIS-01/LIS-02,
// PIL-01/PIL-02 and SVA-01 with breaks, dues 300-450. LIS-02 closes at 400.
// D03.1 waits for SVA-01's break and ends after 400; under "Nejdelší" LIS-02
// is free first and takes D03.2, which cannot be placed there.
TEST(OwnShop, TheLongestRuleGivesUpInTheMiddleOfAPart) {
  shop::ShopData loaded;
  shop::load_shop_files(loaded, ENGINE_DATA "/own_shop");

  for (int criterion = 0; criterion < 2; ++criterion) {
    SCOPED_TRACE("criterion " + std::to_string(criterion));
    const engine_test::Request request =
        engine_test::run_request(loaded, 2, criterion, 1, 1, [](auto&&...) {});
    ASSERT_TRUE(request.best.has_value());
    const shop::ShopData& after = *request.best;
    // Given up on LIS-02; nothing of D03 after it.
    EXPECT_EQ(text_of(after.operations[8]), "D03 2 LIS 60 250 000 000 02");
    EXPECT_EQ(text_of(after.operations[9]), "D03 3 PIL 60 330 000 000 00");
    EXPECT_EQ(text_of(after.operations[10]), "D03 4 SVA 55 400 000 000 00");
    // D01 525 - 300, D02 495 - 350, D03 unfinished 999 - 400, D04 on time.
    EXPECT_EQ(request.bestQuality, criterion == 0 ? 225 + 145 + 599 : 656);
    expect_sound(schedule_check::check_schedule(loaded, after, request.bestUnfinished,
                                                request.bestQuality, criterion == 0),
                 loaded, "the longest rule");
    EXPECT_EQ(schedule_check::unfinished_parts(loaded, after, request.bestUnfinished),
              (std::vector<std::string>{"D03 (D03.2 not placed)"}));
  }
}

// The same shop with a typo in D03.2's group, and as written: every rule,
// both criteria, and hand scheduling leave sound schedules.
TEST(OwnShop, EveryWayOfSchedulingItIsSound) {
  shop::ShopData written;
  shop::load_shop_files(written, ENGINE_DATA "/own_shop");
  shop::ShopData typo = written;
  typo.operations[8].machineGroup().set("LSI");
  for (const shop::ShopData* loaded : {&written, &typo}) {
    for (int method = 0; method < 4; ++method) {
      for (int criterion = 0; criterion < 2; ++criterion) {
        const std::string what = std::string(loaded == &typo ? "typo" : "as written") +
                                 ", method " + std::to_string(method) + ", criterion " +
                                 std::to_string(criterion);
        engine_test::run_request(
            *loaded, method, criterion, 1, 7,
            [&](const shop::ShopData& after, const engine::Unfinished& unfinished,
                int32_t quality) {
              expect_sound(schedule_check::check_schedule(*loaded, after, unfinished, quality,
                                                          criterion == 0),
                           *loaded, what);
              if (loaded == &typo) {
                // D03.2 is never offered: D03 counts as ending at 999.
                EXPECT_EQ(schedule_check::unfinished_parts(*loaded, after, unfinished),
                          (std::vector<std::string>{"D03 (D03.2 never handed over)"}))
                    << what;
              }
            });
      }
    }
    shop::ShopData byHand = *loaded;
    engine_test::RequestHost host(byHand, 0, 0, 7);
    engine::Unfinished unfinished;
    for (int p = 1; p <= byHand.parts.count; ++p) {
      unfinished.mark(engine::place_part_by_hand(byHand, host, byHand.parts[p].id().str(), {}));
    }
    expect_sound(schedule_check::check_schedule(*loaded, byHand, unfinished, std::nullopt, true),
                 *loaded, "hand scheduling");
    if (loaded == &typo) {
      EXPECT_TRUE(unfinished[8]);
      EXPECT_EQ(text_of(byHand.operations[9]), "D03 3 PIL 60 330 000 000 00");
    }
  }
}

}  // namespace
