/*
 * Tests solver::place_at and solver::end_table. These give the time at which an operation of a
 * given duration ends when it starts at a given time on a machine whose capacity is a list of
 * intervals, or say that the start cannot be used. The first test checks hand-made cases. The
 * second builds a one-part, one-machine shop for each calendar. For every start from 0 to 999 and
 * durations 0, 1, 7 and 45, it compares the end table with where engine::umistit_Operaci places
 * the operation.
 */
#include "solver/calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/placement.h"
#include "engine/recorder.h"
#include "shop/digits.h"

namespace {

using solver::Interval;

struct CalendarCase {
  const char* name;
  std::vector<Interval> intervals;
  int duration;
  int start;
  int end;  // -1: the start is not usable
};

TEST(Calendar, EndOfAnOperationStartingAt) {
  const std::vector<Interval> pause = {{1, 10}, {15, 50}};
  // In the cut case, starting at 5 with duration 8 on pause runs 5 units up to 10. The other 3
  // units run from 15, so the operation ends at 18.
  const CalendarCase cases[] = {
      {"fits", {{1, 999}}, 5, 1, 6},
      {"before the interval opens", {{1, 999}}, 5, 0, -1},
      {"ends exactly at the interval's end", pause, 1, 9, 10},
      {"cut at the break, resumed after it", pause, 8, 5, 18},
      {"at the end of an interval: the engine begins later", pause, 1, 10, -1},
      {"inside the break", pause, 1, 12, -1},
      {"no interval left for the rest", {{1, 10}}, 8, 5, -1},
      {"cut at 999, nothing after it", {{990, 999}}, 20, 990, -1},
      {"ends at 999", {{990, 999}}, 9, 990, 999},
      {"a start at 000 can be cut too", {{0, 10}, {20, 30}}, 15, 0, 25},
      {"no duration", pause, 0, 9, 9},
      {"slot order: the later interval listed first hides the earlier",
       {{50, 100}, {1, 40}},
       5,
       10,
       -1},
      {"slot order: the interval listed first is used", {{50, 100}, {1, 40}}, 5, 60, 65},
      {"overlapping intervals would send the rest back in time", {{0, 50}, {40, 100}}, 10, 45, -1},
  };
  for (const CalendarCase& c : cases) {
    const solver::Placement placement = solver::place_at(c.intervals, c.duration, c.start);
    // Maps an unusable placement to −1 so it compares with the cases' end field.
    EXPECT_EQ(placement.usable ? placement.end : -1, c.end) << c.name;
  }
}

// The walk must be the engine's: for every start and a few durations, the
// engine placing the operation on a machine free from that start either
// begins it there and ends it where the table says, or the table says the
// start is not usable.
TEST(Calendar, AgreesWithTheEnginesPlacement) {
  const std::vector<std::vector<const char*>> calendars = {
      {"000 038", "042 078", "084 115"},  // the sample shop's FRE-01
      {"001 999"},
      {"050 100", "001 040", "100 120"},  // not in time order, not overlapping
      {"000 010", "010 020", "030 999"},  // touching intervals
  };
  for (const auto& calendar : calendars) {
    shop::ShopData shop;
    engine_test::fill(shop.parts, {"D01 050 1"});
    engine_test::fill(shop.operations, {"D01 1 FRE 05 030 000 000 00"});
    engine_test::fill(shop.machines, {"FRE-01    000"});
    std::vector<Interval> intervals;
    for (const char* interval : calendar) {
      // The pre-increment fills capacity records from 1, and the count matches the number of
      // intervals written.
      engine_test::put(shop.capacities[++shop.capacities.count],
                       std::string("FRE-01    ") + interval);
      // Bytes 0–2 and 4–6 of each calendar string are the interval's from and to times.
      intervals.push_back({shop::digits_to_int(std::string_view(interval, 3)),
                           shop::digits_to_int(std::string_view(interval + 4, 3))});
    }
    for (const int duration : {0, 1, 7, 45}) {
      const solver::EndTable table = solver::end_table(intervals, duration);
      for (int start = 0; start < 1000; ++start) {
        // A fresh copy of the shop for each start, so one run's placement does not carry over to
        // the next.
        shop::ShopData run = shop;
        run.operations[1].duration().set(shop::int_to_digits2(duration));
        run.machines[1].freeFrom().set(shop::int_to_digits3(start));
        engine_test::Recorder host(run);
        // The recorder keeps no history in this loop over every start.
        host.history = false;
        engine::MachineActive active;
        // Marks only machine 1 as active for the placement.
        active[1] = true;
        const bool gaveUp = engine::umistit_Operaci(run, host, 1, 1, 1, engine::kNoTime, active);
        const int engineStart = shop::digits_to_int(run.operations[1].start());
        const int engineEnd = shop::digits_to_int(run.operations[1].end());
        const int expected = table[static_cast<std::size_t>(start)];
        const std::string where = std::string(calendar[0]) + " duration " +
                                  std::to_string(duration) + " start " + std::to_string(start);
        // A usable start must be taken as is, with the engine's end equal to the table's.
        if (expected >= 0) {
          EXPECT_FALSE(gaveUp) << where;
          EXPECT_EQ(engineStart, start) << where;
          EXPECT_EQ(engineEnd, expected) << where;
        } else {
          // For an unusable start the engine either gives up or starts the operation at another
          // time.
          EXPECT_TRUE(gaveUp || engineStart != start) << where;
        }
      }
    }
  }
}

}  // namespace
