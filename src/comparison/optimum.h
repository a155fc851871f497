#pragma once
// What the comparison shows of the exact solver, without Qt: the figures of
// its schedule as one more row, and the distance of any quality to the
// solver's bound.

#include <cstdint>
#include <optional>
#include <string>

#include "comparison/runner.h"
#include "shop/records.h"
#include "shop/shop_check.h"
#include "solver/solver.h"

namespace comparison {

// The figures of the solver's schedule (result.hasSchedule), every operation
// handed over and placed in full.
RunFigures optimum_figures(const solver::Result& result, const shop::ShopData& asLoaded);

// How far `quality` lies above `bound`: in percent of the bound, one decimal
// ("12.5 %"); above a bound of 0 a percentage means nothing, so the distance
// itself ("+7", or "0 %" when there is none).
std::string gap_text(int32_t quality, int32_t bound);

// The finding of the shop check that words the rule the solver's result
// names as its cause (the files' bytes are those its tables were loaded
// from), or nothing when it names none.
std::optional<shop::Finding> cause_finding(const solver::Result& result,
                                           const shop::ShopFileBytes& files);

}  // namespace comparison
