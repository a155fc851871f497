#pragma once
// The search's first incumbent: the best complete schedule of the engine's own
// heuristics, run with nobody watching: the three fixed rules once each, then
// random runs until `runs` or `keepGoing` says stop.

#include <cstdint>
#include <functional>
#include <vector>

#include "shop/records.h"
#include "solver/shop_model.h"
#include "solver/solver.h"

namespace solver {

struct HeuristicBest {
  bool found = false;
  int32_t quality = -1;
  std::vector<OperationTime> times;  // flat order
};

HeuristicBest heuristic_best(const shop::ShopData& shop, const ModelShop& model, bool linear,
                             int runs, const std::function<bool()>& keepGoing);

}  // namespace solver
