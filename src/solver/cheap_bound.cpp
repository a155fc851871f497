#include "solver/cheap_bound.h"

#include <algorithm>
#include <array>
#include <map>

namespace solver {

CheapBound cheap_bound(const ModelShop& shop, Calendars& calendars) {
  CheapBound bound;
  for (const ModelPart& part : shop.parts) {
    std::vector<int> starts;
    std::vector<int> ends;
    int ready = 0;
    for (const ModelOperation& operation : part.chain) {
      int bestStart = -1;
      int bestEnd = kTimes;
      for (const int machine : operation.machines) {
        const EndTable& table = calendars.ends(machine, operation.duration);
        const int from = std::max(ready, shop.freeFrom[static_cast<std::size_t>(machine - 1)]);
        for (int start = from; start < kTimes; ++start) {
          const int end = table[static_cast<std::size_t>(start)];
          if (end < 0) continue;
          if (bestStart < 0 || start < bestStart) bestStart = start;
          bestEnd = std::min(bestEnd, end);
        }
      }
      if (bestStart < 0) {
        bound.feasible = false;
        bestStart = 999;
        bestEnd = 999;
      }
      starts.push_back(bestStart);
      ends.push_back(bestEnd);
      ready = bestEnd;
    }
    if (!part.chain.empty()) {
      const int64_t lateness = std::max(0, ready - part.due);
      bound.linear += lateness;
      bound.quadratic += lateness * lateness;
    }
    bound.earliestStart.push_back(std::move(starts));
    bound.earliestEnd.push_back(std::move(ends));
  }
  return bound;
}

int overloaded_group(const ModelShop& shop) {
  // Work per group, a group being the machines an operation may use.
  std::map<std::vector<int>, int> work;
  for (const ModelPart& part : shop.parts) {
    for (const ModelOperation& operation : part.chain)
      work[operation.machines] += operation.duration;
  }
  for (const auto& [machines, needed] : work) {
    if (machines.empty()) continue;
    int available = 0;
    for (const int machine : machines) {
      // Every unit of an operation's work lies in one of its machine's
      // intervals, after the machine's free time, and no two operations of
      // one machine share a unit.
      std::array<bool, kTimes> open{};
      for (const Interval& interval : shop.intervals[static_cast<std::size_t>(machine - 1)]) {
        const int from =
            std::max(interval.from, shop.freeFrom[static_cast<std::size_t>(machine - 1)]);
        for (int t = from; t < std::min(interval.to, kTimes); ++t)
          open[static_cast<std::size_t>(t)] = true;
      }
      available += static_cast<int>(std::count(open.begin(), open.end(), true));
    }
    if (needed > available) return machines.front();
  }
  return 0;
}

}  // namespace solver
