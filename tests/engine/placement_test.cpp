/*
 * Tests umistit_Operaci on a shop with one part, one operation and one machine. The operation
 * starts no earlier than the machine's free time or the predecessor's end, fills capacity
 * intervals in slot order, carries the rest into later intervals and is cut at 999. shop_with
 * builds the shop from a free time, interval texts and a duration, and place reads back start,
 * end, machine free time and the active flag. Further tests cover trace lines, record_workplace,
 * the next-op step and a failing trace.
 */
#include "engine/placement.h"

#include <gtest/gtest.h>

#include "recorder.h"

namespace {

using engine_test::fill;
using engine_test::put;
using engine_test::Recorder;

// Passed as the predecessor end when the operation has nothing to wait for.
constexpr engine::Time3 kNoPredecessor = {' ', ' ', ' '};

// One part, one operation "D01 1 FRE <duration>" with end 077, one machine
// FRE-01 free from `freeFrom`, and the given capacity intervals of FRE-01.
shop::ShopData shop_with(const char* freeFrom, std::initializer_list<const char*> intervals,
                         const char* duration) {
  shop::ShopData shop;
  fill(shop.parts, {"D01 050 1"});
  // End 077 never comes out of a placement in these cases, so a case that places nothing shows it
  // unchanged.
  fill(shop.operations, {"D01 1 FRE 05 030 000 077 00"});
  shop.operations[1].duration().set(duration);
  fill(shop.machines, {"FRE-01    000"});
  shop.machines[1].freeFrom().set(freeFrom);
  for (const char* interval : intervals) {
    put(shop.capacities[++shop.capacities.count], std::string("FRE-01    ") + interval);
  }
  return shop;
}

struct Placed {
  std::string start, end, freeFrom;
  // Machine 1's flag after the call. It is false exactly in the cases where part of the duration
  // could not be placed.
  bool active;
};

Placed place(shop::ShopData& shop, Recorder& host, engine::Time3 predecessorEnd) {
  engine::MachineActive active;
  active[1] = true;
  engine::umistit_Operaci(shop, host, 1, 1, 1, predecessorEnd, active);
  return {std::string(shop.operations[1].start().str()),
          std::string(shop.operations[1].end().str()),
          std::string(shop.machines[1].freeFrom().str()), active[1]};
}

struct PlacementCase {
  const char* name;
  const char* freeFrom;
  std::initializer_list<const char*> intervals;
  engine::Time3 predecessorEnd;
  const char* duration;
  Placed expected;
};

// Worked cases: 000-020 and 030-060 take 10 and then 5 of 15, ending at 035. A machine free at 010
// with 000-010 starts at 020. A predecessor ending at 030, the end of 000-030, moves the start to
// 040. 940-950 and 960-999 hold 10 + 39 = 49, so 50 is cut at 999 and clears the flag, while 49
// fits.
TEST(Placement, PlacesSplitsAndCarriesOver) {
  const PlacementCase cases[] = {
      {"one pass", "010", {"000 050"}, kNoPredecessor, "15", {"010", "025", "025", true}},
      {"after the predecessor",
       "010",
       {"000 050"},
       {'0', '3', '0'},
       "15",
       {"030", "045", "045", true}},
      {"split over two intervals",
       "010",
       {"000 020", "030 060"},
       kNoPredecessor,
       "15",
       {"010", "035", "035", true}},
      {"ends exactly at the interval end",
       "010",
       {"000 025"},
       kNoPredecessor,
       "15",
       {"010", "025", "025", true}},
      {"machine free at the interval end",
       "010",
       {"000 010", "020 050"},
       kNoPredecessor,
       "15",
       {"020", "035", "035", true}},
      {"predecessor ends at the interval end",
       "000",
       {"000 030", "040 060"},
       {'0', '3', '0'},
       "05",
       {"040", "045", "045", true}},
      {"intervals in slot order, not time order",
       "000",
       {"050 080", "000 040"},
       kNoPredecessor,
       "10",
       {"050", "060", "060", true}},
      {"split first segment at 000 stays one operation",
       "000",
       {"000 005", "010 030"},
       kNoPredecessor,
       "08",
       {"000", "013", "013", true}},
      {"duration 00", "010", {"000 050"}, kNoPredecessor, "00", {"010", "010", "010", true}},
      {"first segment past 999 is cut at the interval end",
       "995",
       {"990 999"},
       kNoPredecessor,
       "10",
       {"995", "999", "999", false}},
      {"continuation past 999 is cut at the interval end",
       "940",
       {"900 950", "960 999"},
       kNoPredecessor,
       "50",
       {"940", "999", "999", false}},
      {"continuation ending at 999 fits",
       "940",
       {"900 950", "960 999"},
       kNoPredecessor,
       "49",
       {"940", "999", "999", true}},
      {"no interval: nothing placed",
       "060",
       {"000 050"},
       kNoPredecessor,
       "05",
       {"000", "077", "060", false}},
      {"no interval for the rest: rest dropped",
       "010",
       {"000 020"},
       kNoPredecessor,
       "15",
       {"010", "020", "020", false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // When nothing is placed, the record keeps 000 and 077 and the machine keeps 060.
    shop::ShopData shop = shop_with(c.freeFrom, c.intervals, c.duration);
    Recorder host(shop);

    const Placed p = place(shop, host, c.predecessorEnd);

    EXPECT_EQ(p.start, c.expected.start);
    EXPECT_EQ(p.end, c.expected.end);
    EXPECT_EQ(p.freeFrom, c.expected.freeFrom);
    EXPECT_EQ(p.active, c.expected.active);
    // Drawn and advanced whether or not anything was placed.
    EXPECT_EQ(host.actions(), std::vector<std::string>{"draw 1 1"});
    EXPECT_EQ(shop.operations[1].workplace().str(), "01");
    EXPECT_EQ(shop.parts[1].nextOp().str(), "2");
  }
}

// Only slot 1 is counted, yet the search reaches slot 2: 001-003 holds 2 units and 010-013 the
// other 3, so the end is 013.
TEST(Placement, SearchesSlotsPastTheCount) {
  shop::ShopData shop = shop_with("001", {"000 003", "010 050"}, "05");
  shop.capacities.count = 1;  // slot 2 is left over from a longer file
  Recorder host(shop);
  const Placed p = place(shop, host, kNoPredecessor);
  EXPECT_EQ(p.start, "001");
  EXPECT_EQ(p.end, "013");
}

// The number after xdelka is what remains once the segment is placed. 010-020 covers 10 of 15,
// leaving 05, and 030-035 leaves 00.
TEST(Placement, WatchingAddsTheIntervalAndSegmentLines) {
  shop::ShopData shop = shop_with("010", {"000 020", "030 060"}, "15");
  Recorder host(shop);
  host.watch = true;
  place(shop, host, kNoPredecessor);
  EXPECT_EQ(host.lines, (std::vector<std::string>{
                            "umistit_Operaci: Nalezena vhodn\xE1 kapacita FRE-01    000 - 020",
                            "umistit_Operaci: predchozi   ",
                            "umistit_Operaci: Rozvrzena operace D01.1.FRE.010 - 020 xdelka = 05",
                            "umistit_Operaci: Nalezena vhodn\xE1 kapacita FRE-01    030 - 060",
                            "umistit_Operaci: Rozvrzena operace D01.1.FRE.010 - 035 xdelka = 00",
                        }));
}

// A continuation adds no line of its own, so both split cases send only the predecessor line. The
// failure line follows whenever a rest is dropped or nothing is placed.
TEST(Placement, WithoutWatchingOnlyThePredecessorAndFailureLinesAreSent) {
  struct Case {
    const char* name;
    const char* freeFrom;
    std::initializer_list<const char*> intervals;
    const char* duration;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"split", "010", {"000 020", "030 060"}, "15", {"umistit_Operaci: predchozi   "}},
      {"split first segment at 000",
       "000",
       {"000 005", "010 030"},
       "08",
       {"umistit_Operaci: predchozi   "}},
      {"rest dropped",
       "010",
       {"000 020"},
       "15",
       {"umistit_Operaci: predchozi   ", "Nenalezena vhodn\xE1 kapacita"}},
      {"nothing placed", "060", {"000 050"}, "05", {"Nenalezena vhodn\xE1 kapacita"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop::ShopData shop = shop_with(c.freeFrom, c.intervals, c.duration);
    Recorder host(shop);
    place(shop, host, kNoPredecessor);
    EXPECT_EQ(host.lines, c.lines);
  }
}

// Rows beyond two digits, and negative rows, still read back as the same row through
// digits_to_int. A plain 3 is written as 03.
TEST(Placement, WorkplaceOfRowsOutsideTwoDigitsReadsBackAsTheSameRow) {
  shop::TOperation operation;
  for (int row : {0, 3, 10, 100, 123, 999, 2079, -1, -15, -489}) {
    engine::record_workplace(operation, row);
    EXPECT_EQ(shop::digits_to_int(operation.workplace(), 2), row) << row;
  }
  engine::record_workplace(operation, 3);
  EXPECT_EQ(operation.workplace().str(), "03");
}

TEST(Placement, NextOpMovesUpOneCharacterCode) {
  // nextOp is raised as a single character, so '9' becomes ':' and '\xFF' wraps to '\0'.
  for (auto [before, after] : {std::pair{'1', '2'}, {'9', ':'}, {'\xFF', '\0'}}) {
    shop::ShopData shop = shop_with("000", {"000 050"}, "05");
    shop.parts[1].nextOp()[0] = before;
    Recorder host(shop);
    place(shop, host, kNoPredecessor);
    EXPECT_EQ(shop.parts[1].nextOp()[0], after);
  }
}

// The first trace line throws IoError before anything is written: start, nextOp and the draw are
// all left untouched.
TEST(Placement, ATraceFailureAbandonsThePlacementAtThatLine) {
  shop::ShopData shop = shop_with("010", {"000 050"}, "15");
  Recorder host(shop);
  host.fail_at_trace = 1;  // "umistit_Operaci: predchozi"
  engine::MachineActive active;
  active[1] = true;
  EXPECT_THROW(engine::umistit_Operaci(shop, host, 1, 1, 1, kNoPredecessor, active), shop::IoError);
  EXPECT_EQ(shop.operations[1].start().str(), "000");
  EXPECT_EQ(shop.parts[1].nextOp().str(), "1");
  EXPECT_TRUE(host.actions().empty());
}

}  // namespace
