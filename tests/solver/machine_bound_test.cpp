#include "solver/machine_bound.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Job = solver::MachineBoundLayout::Job;

// One machine; each case gives its jobs (operation i is job i), the parts'
// dues and the earliest starts and ends, and the bound for both criteria.
TEST(MachineBound, AssignsOperationsToEarliestCompletions) {
  struct Case {
    const char* name;
    std::vector<Job> jobs;
    std::vector<int> due;
    std::vector<int> startMin, endMin, lastEndMin;
    int64_t linear, quadratic;
  };
  const Case cases[] = {
      // Done at 5, 10 and 15 at best, whichever order: late 0, 5 and 10.
      {"three at once",
       {{0, 0, 5, 0}, {1, 1, 5, 0}, {2, 2, 5, 0}},
       {5, 5, 5},
       {0, 0, 0},
       {5, 5, 5},
       {5, 5, 5},
       15,
       125},
      // The second is released at 10: done at 4 and 12; dues less tails 7 and 10.
      {"release and tail", {{0, 0, 4, 3}, {1, 1, 2, 0}}, {10, 10}, {0, 10}, {4, 12}, {7, 12}, 2, 4},
      // An end pushed late by a break counts beyond the machine's own order.
      {"earliest end", {{0, 0, 5, 0}}, {10}, {0}, {20}, {20}, 10, 100},
      // Each operation keeps its own earliest end whatever its rank: the
      // late one (end 12, due 10) cannot swap dues with the loose one.
      {"own end", {{0, 0, 5, 0}, {1, 1, 1, 0}}, {10, 100}, {0, 0}, {12, 1}, {12, 1}, 2, 4},
      // A part on no machine counts alone; the machine's part by its pairing.
      {"part elsewhere", {{0, 0, 5, 0}}, {0, 10}, {0}, {5}, {5, 30}, 25, 425},
  };
  for (const Case& c : cases) {
    for (const bool linear : {true, false}) {
      solver::MachineBoundLayout layout;
      layout.linear = linear;
      layout.machines = {c.jobs};
      layout.due = c.due;
      EXPECT_EQ(solver::machine_bound_value(layout, c.startMin, c.endMin, c.lastEndMin),
                linear ? c.linear : c.quadratic)
          << c.name << (linear ? " linear" : " quadratic");
    }
  }
}

// Capacity before each time t: `open[u]` units of work at unit u.
std::vector<int> cumulative(const std::vector<int>& open) {
  std::vector<int> capacity(1, 0);
  for (const int units : open) capacity.push_back(capacity.back() + units);
  return capacity;
}

// A group of machines and a machine with a break are one resource of varying
// capacity.
TEST(MachineBound, GroupsAndBreaksThroughTheirCapacity) {
  struct Case {
    const char* name;
    std::vector<int> open;  // per time unit
    std::vector<Job> jobs;
    std::vector<int> due;
    std::vector<int> startMin, endMin, lastEndMin;
    int64_t linear;
  };
  const std::vector<int> two(40, 2);
  std::vector<int> pause(40, 1);
  pause[3] = pause[4] = 0;  // a break 003-005
  std::vector<int> late(40, 1);
  for (int t = 0; t < 40; ++t) late[static_cast<std::size_t>(t)] += t >= 10 ? 1 : 0;
  const Case cases[] = {
      // Two machines: 4 units of work each time unit at best, so the third
      // of three is done no earlier than 6; the first two keep their own 4.
      {"two machines",
       two,
       {{0, 0, 4, 0}, {1, 1, 4, 0}, {2, 2, 4, 0}},
       {4, 4, 4},
       {0, 0, 0},
       {4, 4, 4},
       {4, 4, 4},
       2},
      // The break holds the second one back: done at 3 and 8.
      {"break", pause, {{0, 0, 3, 0}, {1, 1, 3, 0}}, {3, 3}, {0, 0}, {3, 3}, {3, 3}, 5},
      // The second machine free from 010: 3 x 6 units are done by 6, 11, 14.
      {"late machine",
       late,
       {{0, 0, 6, 0}, {1, 1, 6, 0}, {2, 2, 6, 0}},
       {6, 6, 6},
       {0, 0, 0},
       {6, 6, 6},
       {6, 6, 6},
       13},
  };
  for (const Case& c : cases) {
    solver::MachineBoundLayout layout;
    layout.machines = {c.jobs};
    layout.capacity = {cumulative(c.open)};
    layout.due = c.due;
    EXPECT_EQ(solver::machine_bound_value(layout, c.startMin, c.endMin, c.lastEndMin), c.linear)
        << c.name;
  }
}

}  // namespace
