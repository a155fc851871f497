#pragma once
// The work list of every machine, for the shop floor: the operations placed
// on it in start order (ties in table order), with part, operation, start,
// end and duration. The printout's header names the shop's folder, the date
// and the plan's score; the caller gives those as text (UTF-8).

#include <cstdint>
#include <string>
#include <vector>

#include "plan/figures.h"
#include "shop/records.h"

namespace plan {

struct WorkRow {
  std::string part;       // UTF-8
  std::string operation;  // UTF-8
  int32_t start = 0;
  int32_t end = 0;
  int32_t duration = 0;
  bool unfinished = false;  // placed in part only
};

struct WorkList {
  std::string machine;  // UTF-8, trailing blanks cut
  std::vector<WorkRow> rows;
};

// One list per loaded machine, in table order, also when it has no work.
std::vector<WorkList> work_lists(const shop::ShopData& shop, const Figures& figures);

}  // namespace plan
