#pragma once
// What the comparison shows of the exact solver, without Qt: the figures of
// its schedule as one more row, and the distance of any quality to the
// solver's bound.

#include <cstdint>
#include <string>
#include <vector>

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

// The first finding of the shop check that explains why the solver ended
// with `status`, or null. "žádný úplný rozvrh" (NoSchedule): an operation
// whose group has no machine, a machine with broken intervals, a group whose
// work exceeds its machines' time. "Dílnu nelze modelovat" (NotModelled):
// shifted records, a number field that is not a number, an operation of no
// part or out of its part's order. Other statuses need no cause.
const shop::Finding* finding_behind(const std::vector<shop::Finding>& findings,
                                    solver::Status status);

}  // namespace comparison
