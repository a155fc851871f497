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

}  // namespace
