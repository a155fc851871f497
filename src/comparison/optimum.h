#pragma once
// What the comparison shows of the exact solver, without Qt: the figures of
// its schedule as one more row, and the distance of any quality to the
// solver's bound.

#include <cstdint>
#include <string>

#include "comparison/runner.h"
#include "shop/records.h"
#include "solver/solver.h"

namespace comparison {

// The figures of the solver's schedule (result.hasSchedule), every operation
// handed over and placed in full.
RunFigures optimum_figures(const solver::Result& result, const shop::ShopData& asLoaded);

// How far `quality` lies above `bound`: in percent of the bound, one decimal
// ("12.5 %"); above a bound of 0 a percentage means nothing, so the distance
// itself ("+7", or "0 %" when there is none).
std::string gap_text(int32_t quality, int32_t bound);

}  // namespace comparison
