/*
 * Tests schedule_check against a two-part shop. loaded_shop gives the tables as read, and
 * scheduled_shop gives the same tables after a run with no faults. Each case changes one thing and
 * compares check_schedule's faults, in order, with its expected list. Operation slots follow fill
 * order: slot 1 is D01.1, slot 2 is D01.2 and slot 3 is D02.1. Quality is recomputed as summed
 * lateness past due, where an unfinished or never handed-over part counts as ending at 999.
 * Further tests cover unfinished_parts and as_saved_by_a_run, which rebuilds nextOp and the
 * given-up set from a saved schedule.
 */
#include "schedule_check/schedule_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

template <class Table>
void fill(Table& table, std::initializer_list<std::string_view> lines) {
  // Counting from 0 and incrementing before indexing puts the first line in slot 1 and leaves
  // count equal to the number of lines.
  table.count = 0;
  for (const std::string_view line : lines) {
    auto& record = table[++table.count];
    // A line plus its CR LF must fill the record exactly; on a mismatch the fatal assertion
    // returns from fill and leaves that record unwritten.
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
  // Parts hold id, due and nextOp; nextOp 1 means nothing has been handed over yet.
  fill(shop.parts, {"D01 030 1", "D02 020 1"});
  // The last three fields are start, end and workplace, all zero until a run places the operation;
  // the fourth is the duration.
  fill(shop.operations, {"D01 1 FRE 10 010 000 000 00", "D01 2 SOU 15 030 000 000 00",
                         "D02 1 FRE 05 020 000 000 00"});
  fill(shop.machines, {"FRE-01    000", "SOU-01    000"});
  // SOU-01 has two intervals, 000-020 and 025-999, so D01.2 placed at 010-030 holds 10 + 5 = 15
  // units, its whole duration.
  fill(shop.capacities, {"FRE-01    000 999", "SOU-01    000 020", "SOU-01    025 999"});
  return shop;
}

shop::ShopData scheduled_shop() {
  shop::ShopData shop = loaded_shop();
  // nextOp values of 3 and 2 point past each part's last operation, so every operation was handed
  // to the placement.
  fill(shop.parts, {"D01 030 3", "D02 020 2"});
  // Workplace is a machine slot: 01 is FRE-01 and 02 is SOU-01, which is why workplace 02 on a FRE
  // operation is a fault.
  fill(shop.operations, {"D01 1 FRE 10 010 000 010 01", "D01 2 SOU 15 030 010 030 02",
                         "D02 1 FRE 05 020 010 015 01"});
  return shop;
}

void set_times(shop::TOperation& operation, const char* start, const char* end) {
  operation.start().set(start);
  operation.end().set(end);
}

// The inputs of check_schedule for a run with no faults: D01 ends at 030 with due 030 and D02 at
// 015 with due 020, so no part is late and the reported quality 0 matches the recomputed one.
struct Checked {
  shop::ShopData loaded = loaded_shop();
  shop::ShopData after = scheduled_shop();
  // Operation slots the run reported as given up; none by default.
  engine::Unfinished unfinished;
  std::optional<int32_t> quality = 0;
};

TEST(ScheduleCheck, FindsEachKindOfFault) {
  struct Case {
    const char* name;
    std::function<void(Checked&)> change;
    std::vector<std::string> faults;  // expected; none: sound
  };
  // Quality messages follow from dues 030 and 020: D02 ending at 51 is 31 late, an unfinished D01
  // counts as ending at 999 and is 969 late, and an unfinished D02 is 979 late.
  const Case cases[] = {
      {"sound", [](Checked&) {}, {}},
      {"end wrapped past 999",
       [](Checked& r) { set_times(r.after.operations[3], "974", "051"); },
       {"D02.1: ends at 51 before it starts at 974", "quality reported 0, recomputed 31"}},
      {"first segment at 000 lost",
       [](Checked& r) { r.after.operations[2].start().set("025"); },
       {"D01.2: handed to the placement but holds 5 of 15, and not reported as given up"}},
      {"overlap on a machine",
       [](Checked& r) { set_times(r.after.operations[3], "005", "010"); },
       {"D01.1 0-10 and D02.1 5-10 overlap on 'FRE-01   '"}},
      {"touching operations do not overlap",
       [](Checked& r) { set_times(r.after.operations[3], "010", "015"); },
       {}},
      {"before its predecessor ends",
       [](Checked& r) { set_times(r.after.operations[2], "005", "025"); },
       {"D01.2: starts at 5 before D01.1 ends at 10"}},
      {"unfinished operation scored as on time",
       [](Checked& r) {
         r.after.operations[2].end().set("020");  // the rest was dropped
         // Marking it given up makes D01 count as ending at 999, so the reported 0 now differs
         // from the recomputed 969.
         r.unfinished.mark(2);
       },
       {"quality reported 0, recomputed 969"}},
      {"unfinished operation scored as ending at 999",
       [](Checked& r) {
         set_times(r.after.operations[3], "000", "000");  // nothing placed
         r.unfinished.mark(3);
         // Reporting 979, D02's lateness when it counts as ending at 999, leaves this run without
         // a fault.
         r.quality = 979;
       },
       {}},
      {"given up at once but not reported",
       [](Checked& r) { set_times(r.after.operations[2], "000", "000"); },
       {"D01.2: handed to the placement but holds 0 of 15, and not reported as given up"}},
      {"reported as given up but placed in full",
       [](Checked& r) { r.unfinished.mark(1); },
       {"D01.1: reported as given up but holds its whole duration",
        "quality reported 0, recomputed 969"}},
      {"lateness of the last handed-over operation",
       [](Checked& r) { r.after.parts[2].due().set("012"); },
       {"quality reported 0, recomputed 3"}},
      {"more than its duration",
       [](Checked& r) { set_times(r.after.operations[3], "010", "016"); },
       {"D02.1: 10-16 holds 6 units of available time, more than its duration 5"}},
      {"placed after an operation of its part that did not finish",
       [](Checked& r) {
         set_times(r.after.operations[1], "000", "000");
         r.unfinished.mark(1);
         // 969 is D01's lateness as unfinished, so the only fault left is D01.2 holding time after
         // its given-up predecessor.
         r.quality = 969;
       },
       {"D01.2: holds machine time after D01.1, which did not finish"}},
      {"work never handed over counts as ending at 999",
       [](Checked& r) {
         set_times(r.after.operations[2], "000", "000");
         // nextOp 2 says D01.2 was never handed over, so holding nothing is no fault, yet D01
         // still counts as ending at 999.
         r.after.parts[1].nextOp().set("2");
         r.quality = 969;
       },
       {}},
      {"operation of no part",
       [](Checked& r) {
         r.loaded.operations[3].partId().set("D11");
         // The id changes in both copies, and the fault names the operation by its new id D11.1.
         r.after.operations[3].partId().set("D11");
       },
       {"D11.1: its part 'D11' is not in the parts table"}},
      {"drawn on a machine of another group",
       [](Checked& r) { r.after.operations[3].workplace().set("02"); },
       {"D02.1: placed on '02', not a machine of group 'FRE'"}},
      {"calendar out of time order",
       [](Checked& r) {
         // The interval 025-999 now comes before 000-020 for SOU-01, and the fault is reported
         // against the loaded calendar with a "shop:" prefix.
         fill(r.loaded.capacities, {"FRE-01    000 999", "SOU-01    025 999", "SOU-01    000 020"});
       },
       {"shop: capacity slot 3 of 'SOU-01   ' overlaps or precedes the interval before it"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Checked per case keeps one case's change out of the next.
    Checked run;
    c.change(run);
    const auto faults =
        schedule_check::check_schedule(run.loaded, run.after, run.unfinished, run.quality, true);
    // Faults compare as a vector, so their order counts too.
    EXPECT_EQ(faults, c.faults);
  }
}

// The broken order of a part around an operation that was never placed: its
// neighbours both hold time, the later one first.
TEST(ScheduleCheck, FindsABrokenOrderAroundAnUnplacedOperation) {
  // D03 has three operations; the run placed D03.1 at 380-465 and D03.3 at 270-330 and never
  // placed D03.2.
  shop::ShopData loaded;
  fill(loaded.parts, {"D03 300 1"});
  fill(loaded.operations, {"D03 1 LIS 85 100 000 000 00", "D03 2 LSI 40 200 000 000 00",
                           "D03 3 PIL 60 300 000 000 00"});
  fill(loaded.machines, {"LIS-01    000", "PIL-01    000"});
  fill(loaded.capacities, {"LIS-01    000 999", "PIL-01    000 999"});
  shop::ShopData after = loaded;
  fill(after.parts, {"D03 300 4"});
  fill(after.operations, {"D03 1 LIS 85 100 380 465 01", "D03 2 LSI 40 200 000 000 00",
                          "D03 3 PIL 60 300 270 330 02"});
  engine::Unfinished unfinished;
  // D03.2 is given up; the reported 699 is 999 less the due 300, so no quality fault appears.
  unfinished.mark(2);

  // Both faults fall on D03.3: it starts before D03.1 ends, and it holds time after the unplaced
  // D03.2.
  EXPECT_EQ(
      schedule_check::check_schedule(loaded, after, unfinished, 699, true),
      (std::vector<std::string>{"D03.3: starts at 270 before D03.1 ends at 465",
                                "D03.3: holds machine time after D03.2, which did not finish"}));
  EXPECT_EQ(schedule_check::unfinished_parts(loaded, after, unfinished),
            (std::vector<std::string>{"D03 (D03.2 not placed)"}));
}

TEST(ScheduleCheck, NamesTheFirstOperationOfEachUnfinishedPart) {
  Checked run;
  // The run with no faults leaves no unfinished part.
  EXPECT_TRUE(schedule_check::unfinished_parts(run.loaded, run.after, run.unfinished).empty());
  run.after.operations[2].end().set("020");
  run.unfinished.mark(2);
  // With nextOp 1 and no time placed, D02.1 is reported as never handed over, unlike D01.2, which
  // holds 10 of its 15 units.
  run.after.parts[2].nextOp().set("1");
  set_times(run.after.operations[3], "000", "000");
  EXPECT_EQ(
      schedule_check::unfinished_parts(run.loaded, run.after, run.unfinished),
      (std::vector<std::string>{"D01 (D01.2 placed in part)", "D02 (D02.1 never handed over)"}));
}

// Operace.opt keeps no nextOp and no list of given-up operations: both are
// read back from which operations a run drew on a machine.
TEST(ScheduleCheck, ASavedScheduleIsReadAsTheRunLeftIt) {
  Checked run;
  shop::ShopData saved = run.after;
  // The saved parts keep the loaded nextOp of 1, since the saved file stores none.
  saved.parts = run.loaded.parts;
  saved.operations[2].end().set("020");  // the rest dropped
  set_times(saved.operations[3], "000", "000");
  saved.operations[3].workplace().set("01");  // handed over, nothing placed
  // D01.2 holds 010-020, only 10 of 15 units, so it reads as handed over and given up. D02.1 has
  // workplace 01 but no time, so it reads as handed over and given up with nothing placed.
  const engine::Unfinished givenUp = schedule_check::as_saved_by_a_run(run.loaded, saved);
  EXPECT_EQ(saved.parts[1].nextOp().str(), "3");
  EXPECT_EQ(saved.parts[2].nextOp().str(), "2");
  EXPECT_FALSE(givenUp[1]);
  EXPECT_TRUE(givenUp[2]);
  EXPECT_TRUE(givenUp[3]);
  // Both parts count as ending at 999: 999 - 30 plus 999 - 20.
  EXPECT_EQ(schedule_check::recomputed_quality(saved, givenUp, true), 969 + 979);
}

}  // namespace
