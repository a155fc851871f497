/*
 * Runs check_schedule through one table of cases, each a small edit to a sound schedule of a
 * two-part shop, and compares the exact fault lines with the expected ones. loaded_shop gives the
 * tables as loaded and scheduled_shop the same shop after a run. Checked bundles both with an
 * empty unfinished set and a reported quality of 0, and each case edits one of these before the
 * check runs with the linear criterion.
 */
#include "support/schedule_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// Rewrites a fixed-width table starting at record 1: each line must be exactly two bytes shorter
// than the record, which then ends in CR LF. A line of the wrong length fails the assertion and
// returns from fill before its bytes are copied.
template <class Table>
void fill(Table& table, std::initializer_list<std::string_view> lines) {
  table.count = 0;
  for (const std::string_view line : lines) {
    auto& record = table[++table.count];
    ASSERT_EQ(line.size() + 2, record.bytes.size()) << line;
    std::copy(line.begin(), line.end(), record.bytes.begin());
    record.bytes[line.size()] = '\r';
    record.bytes[line.size() + 1] = '\n';
  }
}

// FRE-01 works all day; SOU-01 has a break 020-025. D01 runs 000-010 on
// FRE-01, then 010-030 on SOU-01 across the break; D02 runs 010-015 on FRE-01.
// Both parts are on time.
shop::ShopData loaded_shop() {
  shop::ShopData shop;
  fill(shop.parts, {"D01 030 1", "D02 020 1"});
  fill(shop.operations, {"D01 1 FRE 10 010 000 000 00", "D01 2 SOU 15 030 000 000 00",
                         "D02 1 FRE 05 020 000 000 00"});
  fill(shop.machines, {"FRE-01    000", "SOU-01    000"});
  fill(shop.capacities, {"FRE-01    000 999", "SOU-01    000 020", "SOU-01    025 999"});
  return shop;
}

shop::ShopData scheduled_shop() {
  shop::ShopData shop = loaded_shop();
  // After the run each part's nextOp is one past its last operation, so every operation counts as
  // handed to the placement.
  fill(shop.parts, {"D01 030 3", "D02 020 2"});
  fill(shop.operations, {"D01 1 FRE 10 010 000 010 01", "D01 2 SOU 15 030 010 030 02",
                         "D02 1 FRE 05 020 010 015 01"});
  return shop;
}

void set_times(shop::TOperation& operation, const char* start, const char* end) {
  operation.start().set(start);
  operation.end().set(end);
}

struct Checked {
  shop::ShopData loaded = loaded_shop();
  shop::ShopData after = scheduled_shop();
  engine::Unfinished unfinished;
  // 0 is the lateness of the sound schedule: D01 ends at 30 against its due 030 and D02 at 15
  // against 020.
  std::optional<int32_t> quality = 0;
};

TEST(ScheduleCheck, FindsEachKindOfFault) {
  struct Case {
    const char* name;
    std::function<void(Checked&)> change;
    std::vector<std::string> faults;  // expected; none: sound
  };
  // Worked lateness: with the wrap, D02.1 ends at 51 against due 20, giving 31; with D01.2
  // unfinished it counts as ending at 999 against due 30, giving 969. Moving D01.2 to 005-025
  // still covers 15 units, because 020-025 is SOU-01's break, so only the predecessor fault is
  // left.
  const Case cases[] = {
      {"sound", [](Checked&) {}, {}},
      {"end wrapped past 999",
       [](Checked& r) { set_times(r.after.operations[3], "974", "051"); },
       {"D02.1: ends at 51 before it starts at 974", "quality reported 0, recomputed 31"}},
      {"first segment at 000 lost",
       [](Checked& r) { r.after.operations[2].start().set("025"); },
       {"D01.2: 25-30 covers 5 units of available time, not 15"}},
      {"overlap on a machine",
       [](Checked& r) { set_times(r.after.operations[3], "005", "010"); },
       {"D01.1 0-10 and D02.1 5-10 overlap on 'FRE-01   '"}},
      {"touching operations do not overlap",
       [](Checked& r) { set_times(r.after.operations[3], "010", "015"); },
       {}},
      {"before its predecessor ends",
       [](Checked& r) { set_times(r.after.operations[2], "005", "025"); },
       {"D01.2: starts at 5 before its predecessor ends at 10"}},
      {"unfinished operation scored as on time",
       [](Checked& r) {
         r.after.operations[2].end().set("020");  // the rest was dropped
         r.unfinished.mark(2);
       },
       {"quality reported 0, recomputed 969"}},
      {"unfinished operation scored as ending at 999",
       [](Checked& r) {
         // 000-000 equals the loaded times, so D02.1 is not placed; as unfinished it ends at 999,
         // 979 past its due of 20, which is the quality reported here.
         set_times(r.after.operations[3], "000", "000");  // nothing placed
         r.unfinished.mark(3);
         r.quality = 979;
       },
       {}},
      {"given up at once but not reported",
       [](Checked& r) { set_times(r.after.operations[2], "000", "000"); },
       {"D01.2: handed to the placement but not placed, and not reported as given up"}},
      {"reported as given up but placed in full",
       [](Checked& r) { r.unfinished.mark(1); },
       {"D01.1: reported as given up but covers its whole duration"}},
      {"lateness of the last handed-over operation",
       [](Checked& r) { r.after.parts[2].due().set("012"); },
       {"quality reported 0, recomputed 3"}},
      {"drawn on a machine of another group",
       [](Checked& r) { r.after.operations[3].workplace().set("02"); },
       {"D02.1: placed on '02', not a machine of group 'FRE'"}},
      {"calendar out of time order",
       [](Checked& r) {
         // Slot 3 starts at 000, before slot 2's interval at 025, and the expected list holds only
         // this shop fault.
         fill(r.loaded.capacities, {"FRE-01    000 999", "SOU-01    025 999", "SOU-01    000 020"});
       },
       {"shop: capacity slot 3 of 'SOU-01   ' overlaps or precedes the interval before it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Checked for each case, so no change carries into the next one.
    Checked run;
    c.change(run);
    const auto faults =
        schedule_check::check_schedule(run.loaded, run.after, run.unfinished, run.quality, true);
    EXPECT_EQ(faults, c.faults);
  }
}

}  // namespace
