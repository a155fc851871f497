#pragma once
// The bound that needs no search: every part alone on an empty shop, each of
// its operations on whichever machine of its group ends it first. No schedule
// of the whole shop ends a part earlier, so its lateness is a lower bound.

#include <cstdint>
#include <vector>

#include "solver/calendar.h"
#include "solver/shop_model.h"

namespace solver {

struct CheapBound {
  bool feasible = true;  // false: some part cannot be finished even alone
  // Earliest start and end of every operation, in the order of the parts and
  // their chains.
  std::vector<std::vector<int>> earliestStart;
  std::vector<std::vector<int>> earliestEnd;
  int64_t linear = 0;     // sum of the parts' least lateness
  int64_t quadratic = 0;  // sum of its squares
};

CheapBound cheap_bound(const ModelShop& shop, Calendars& calendars);

}  // namespace solver
