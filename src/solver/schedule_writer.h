#pragma once
// Writes a schedule of the model into a copy of the tables, so that the run's
// own scoring and the chart read it as they read the result of a run.

#include <vector>

#include "shop/records.h"
#include "solver/shop_model.h"
#include "solver/solver.h"

namespace solver {

// `times` is indexed by operation slot - 1 and covers every operation of
// `model`.
shop::ShopData write_schedule(const shop::ShopData& shop, const ModelShop& model,
                              const std::vector<OperationTime>& times);

}  // namespace solver
