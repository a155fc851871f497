/*
 * Tests rozvrhni_operaci, which schedules a single operation by hand, and place_part_by_hand,
 * which runs it over every operation of one part. Each test fills a ShopData from record text: an
 * operation reads part, number, group, two-digit duration, deadline, start, end and two-digit
 * workplace. It then runs the scheduler against a Recorder that keeps trace lines and draw
 * actions. It compares the records, the machines' free times and the recorded output, and in one
 * case compares the result with umistit_Operaci.
 */
#include "engine/hand_scheduling.h"

#include <gtest/gtest.h>

#include "engine/placement.h"
#include "recorder.h"
#include "shop/shop_files.h"

namespace {

using engine_test::fill;
using engine_test::Recorder;

// Both operations of the two_parts data are scheduled one call at a time. The trace must match
// hand_d01.prn line for line, and each operation is drawn on the row of the machine it took.
TEST(HandScheduling, SchedulesAPartLikeTheHistoryShows) {
  shop::ShopData shop;
  shop::load_shop_files(shop, ENGINE_DATA "/two_parts");
  Recorder host(shop);

  engine::rozvrhni_operaci(shop, host, 1);
  engine::rozvrhni_operaci(shop, host, 2);

  EXPECT_EQ(host.lines, engine_test::read_lines(ENGINE_DATA "/two_parts/hand_d01.prn"));
  EXPECT_EQ(host.actions(), (std::vector<std::string>{"draw 1 1", "draw 2 2"}));
  EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 05 010 000 005 01");
  EXPECT_EQ(engine_test::text_of(shop.operations[2]), "D01 2 SOU 04 020 005 009 02");
  EXPECT_EQ(shop.parts[1].nextOp().str(), "1");  // hand scheduling leaves it
  // Every machine slot was brought into its intervals, the empty ones too.
  EXPECT_EQ(shop.machines[10].freeFrom().str(), "136");
}

// Both FRE machines cover 000-050. With 020 against 015 the second machine is free first and is
// drawn on row 2; with 015 against 015 the first row wins the tie.
TEST(HandScheduling, TheGroupMachineFreeFirstIsChosenTiesToTheFirst) {
  struct Case {
    const char* first;
    const char* second;
    int row;
  };
  for (const Case& c : {Case{"020", "015", 2}, Case{"015", "015", 1}}) {
    shop::ShopData shop;
    fill(shop.parts, {"D01 050 1"});
    fill(shop.operations, {"D01 1 FRE 05 010 000 000 00"});
    fill(shop.machines, {"FRE-01    000", "FRE-02    000"});
    shop.machines[1].freeFrom().set(c.first);
    shop.machines[2].freeFrom().set(c.second);
    fill(shop.capacities, {"FRE-01    000 050", "FRE-02    000 050"});
    Recorder host(shop);

    engine::rozvrhni_operaci(shop, host, 1);

    EXPECT_EQ(host.actions(), std::vector<std::string>{"draw 1 " + std::to_string(c.row)});
  }
}

// SOU-01 is raised to 136 even though the operation is of group FRE, while FRE-01 keeps 170 rather
// than being pulled back. The operation stays at 000 - 000 yet records workplace 02 and is drawn
// on that row.
TEST(HandScheduling, AMachineWithoutIntervalsLeftNeverGoesBackInTime) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1"});
  fill(shop.operations, {"D01 1 FRE 05 010 000 000 00"});
  // SOU-01 is of another group and used up before 136; FRE-01 is free only
  // from 170, past all its intervals, though one of them ends after 136.
  fill(shop.machines, {"SOU-01    060", "FRE-01    170"});
  fill(shop.capacities, {"SOU-01    000 050", "FRE-01    000 100", "FRE-01    120 160"});
  Recorder host(shop);
  // With watch on, the failure is recorded as a B action ahead of the draw.
  host.watch = true;

  engine::rozvrhni_operaci(shop, host, 1);

  EXPECT_EQ(shop.machines[1].freeFrom().str(), "136");
  EXPECT_EQ(shop.machines[2].freeFrom().str(), "170");
  EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 05 010 000 000 02");
  EXPECT_EQ(host.actions(),
            (std::vector<std::string>{"B Nenalezena vhodn\xE1 kapacita", "draw 1 2"}));
}

TEST(HandScheduling, APredecessorEndingAtAnIntervalEndStillTakesIt) {
  // Hand scheduling accepts the interval (empty first segment, rest carried
  // over); the schedule-all placement skips it.
  auto make = [] {
    shop::ShopData shop;
    fill(shop.parts, {"D01 050 2"});
    fill(shop.operations, {"D01 1 SOU 05 010 000 020 02", "D01 2 FRE 05 030 000 000 00"});
    fill(shop.machines, {"FRE-01    000"});
    fill(shop.capacities, {"FRE-01    000 020", "FRE-01    030 060"});
    return shop;
  };
  shop::ShopData byHand = make();
  Recorder hand(byHand);
  engine::rozvrhni_operaci(byHand, hand, 2);
  // Op 1 ends at 020, so op 2 starts there: interval 000-020 holds nothing of it, and the 5 units
  // run from 030 to 035.
  EXPECT_EQ(byHand.operations[2].start().str(), "020");
  EXPECT_EQ(byHand.operations[2].end().str(), "035");
  EXPECT_EQ(hand.lines.at(2), "rozvrhni_operaci:Nalezena vhodn\xE1 kapacita 000 - 020");
  EXPECT_EQ(hand.lines.at(3), "rozvrhni_operaci: Rozvrzena operace 020 - 020 xdelka = 05");

  shop::ShopData inRun = make();
  Recorder run(inRun);
  engine::MachineActive active;
  active[1] = true;
  // The schedule-all placement, given the same predecessor end 020, starts at 030 instead, so the
  // two differ only in the start.
  engine::umistit_Operaci(inRun, run, 2, 1, 1, {'0', '2', '0'}, active);
  EXPECT_EQ(inRun.operations[2].start().str(), "030");
  EXPECT_EQ(inRun.operations[2].end().str(), "035");
}

// Group VRT has no machine. Nothing is traced even with history on, the draw uses row 0, workplace
// becomes 00, and start 000 and end 044 are left as they were.
TEST(HandScheduling, NoMachineOfTheGroupDrawsOnRowZero) {
  for (bool watching : {false, true}) {
    shop::ShopData shop;
    fill(shop.parts, {"D01 050 1"});
    fill(shop.operations, {"D01 1 VRT 05 010 000 044 07"});
    fill(shop.machines, {"FRE-01    000"});
    fill(shop.capacities, {"FRE-01    000 050"});
    Recorder host(shop);
    host.history = true;
    host.watch = watching;

    engine::rozvrhni_operaci(shop, host, 1);

    EXPECT_TRUE(host.lines.empty());
    std::vector<std::string> expected{"draw 1 0"};
    if (watching) expected.insert(expected.begin(), "B Nenalezena vhodn\xE1 kapacita");
    EXPECT_EQ(host.actions(), expected);
    EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 VRT 05 010 000 044 00");
  }
}

// Duration 15 on FRE-01, free from 010 with only 000-020: ten units fit, so the record ends at 020
// and the other five are dropped. The failure action comes just before the draw.
TEST(HandScheduling, NoIntervalForTheRestDropsIt) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1"});
  fill(shop.operations, {"D01 1 FRE 15 010 000 000 00"});
  fill(shop.machines, {"FRE-01    010"});
  fill(shop.capacities, {"FRE-01    000 020"});
  Recorder host(shop);
  host.watch = true;

  engine::rozvrhni_operaci(shop, host, 1);

  EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 15 010 010 020 01");
  EXPECT_EQ(host.events.back(), "draw 1 1");
  EXPECT_EQ(host.events.at(host.events.size() - 2), "B Nenalezena vhodn\xE1 kapacita");
}

// The segments are the schedule-all run's: a later pass is a continuation
// even when the first segment started at 000, and no end passes 999.
TEST(HandScheduling, SplitsAtTimeZeroAndPastTheLastTime) {
  // First case: 000-005 takes 5 of the 8 units and 010-013 the other 3, so the start stays 000 and
  // no give-up is reported. Second case: 995-999 holds only 4 of 10, so the end is 999 and the
  // call returns true.
  struct Case {
    const char* name;
    const char* freeFrom;
    std::initializer_list<const char*> intervals;
    const char* duration;
    const char* record;
    bool gaveUp;
  };
  const Case cases[] = {
      {"split first segment at 000 stays one operation",
       "000",
       {"000 005", "010 030"},
       "08",
       "D01 1 FRE 08 010 000 013 01",
       false},
      {"past 999: cut at the interval end, rest dropped",
       "995",
       {"990 999"},
       "10",
       "D01 1 FRE 10 010 995 999 01",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop;
    fill(shop.parts, {"D01 050 1"});
    fill(shop.operations, {"D01 1 FRE 05 010 000 000 00"});
    shop.operations[1].duration().set(c.duration);
    fill(shop.machines, {"FRE-01    000"});
    shop.machines[1].freeFrom().set(c.freeFrom);
    for (const char* interval : c.intervals) {
      engine_test::put(shop.capacities[++shop.capacities.count],
                       std::string("FRE-01    ") + interval);
    }
    Recorder host(shop);

    EXPECT_EQ(engine::rozvrhni_operaci(shop, host, 1), c.gaveUp);

    EXPECT_EQ(engine_test::text_of(shop.operations[1]), c.record);
    // In both cases the machine is left free from the operation's end.
    EXPECT_EQ(shop.machines[1].freeFrom().str(), shop.operations[1].end().str());
  }
}

// Once rozvrhni_operaci gives up on an operation of the part, none of the
// part's later operations is placed; every one is still announced.
TEST(HandScheduling, NothingOfThePartIsPlacedAfterAGiveUp) {
  struct Case {
    const char* name;
    const char* group2;  // group of op 2
  };
  const Case cases[] = {
      {"its machine closes before op 1 ends", "LIS"},
      {"no machine of its group (a typo)", "LSI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop;
    fill(shop.parts, {"D01 100 1", "D02 100 1"});
    // D02's operation sits at slot 3, between D01's operations, so D01.3 is slot 4.
    fill(shop.operations, {"D01 1 FRE 05 010 000 000 00", "D01 2 LIS 05 020 000 000 00",
                           "D02 1 FRE 02 010 000 000 00", "D01 3 FRE 05 030 000 000 00"});
    shop.operations[2].machineGroup().set(c.group2);
    fill(shop.machines, {"FRE-01    000", "LIS-01    000"});
    fill(shop.capacities, {"FRE-01    000 100", "LIS-01    000 004"});
    Recorder host(shop);
    std::vector<int> announced;

    const int givenUp =
        engine::place_part_by_hand(shop, host, "D01", [&](int o) { announced.push_back(o); });

    // The result is the table slot of the operation given up on. Op 1 ends at 005 but LIS-01
    // closes at 004, or LSI has no machine at all.
    EXPECT_EQ(givenUp, 2);
    // The callback sees D01's slots in table order and skips slot 3. It still sees slot 4, whose
    // record is then left untouched.
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(engine_test::text_of(shop.operations[1]), "D01 1 FRE 05 010 000 005 01");
    EXPECT_EQ(shop.operations[2].start().str(), "000");
    EXPECT_EQ(engine_test::text_of(shop.operations[4]), "D01 3 FRE 05 030 000 000 00");
    EXPECT_EQ(engine_test::text_of(shop.operations[3]), "D02 1 FRE 02 010 000 000 00");
  }
}

// Slots 0 and 51 leave the host without a single event.
TEST(HandScheduling, AnOperationSlotOutsideTheTableIsIgnored) {
  shop::ShopData shop;
  Recorder host(shop);
  engine::rozvrhni_operaci(shop, host, 0);
  engine::rozvrhni_operaci(shop, host, 51);
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
