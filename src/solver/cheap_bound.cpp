/*
 * Finds, for each part alone on an empty shop, the earliest start and end of every operation in
 * chain order, and sums the parts' least lateness and its squares. Each operation is searched from
 * the previous one's best end, so the chain's delays add up along it.
 */
#include "solver/cheap_bound.h"

#include <algorithm>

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
          // Start and end are minimised separately and may come from different machines or starts,
          // so each is a bound on its own and not one placement.
          if (bestStart < 0 || start < bestStart) bestStart = start;
          bestEnd = std::min(bestEnd, end);
        }
      }
      if (bestStart < 0) {
        bound.feasible = false;
        // With no usable start, pinning both to 999 keeps the chain going and its lateness at the
        // maximum.
        bestStart = 999;
        bestEnd = 999;
      }
      starts.push_back(bestStart);
      ends.push_back(bestEnd);
      ready = bestEnd;
    }
    if (!part.chain.empty()) {
      // For example, a last end of 120 against a due of 100 adds 20 and 400.
      const int64_t lateness = std::max(0, ready - part.due);
      bound.linear += lateness;
      bound.quadratic += lateness * lateness;
    }
    bound.earliestStart.push_back(std::move(starts));
    bound.earliestEnd.push_back(std::move(ends));
  }
  return bound;
}

}  // namespace solver
