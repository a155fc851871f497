/*
 * Builds one work list per machine row in table order, with the name's trailing blanks cut and the
 * text converted to UTF-8. Each list takes the placed operations on that row in figures order,
 * then is stably sorted by start. A machine with no placed operations keeps an empty list.
 */
#include "plan/work_lists.h"

#include <algorithm>

#include "shop/czech.h"

namespace plan {

std::vector<WorkList> work_lists(const shop::ShopData& shop, const Figures& figures) {
  std::vector<WorkList> lists;
  for (int m = 1; m <= shop.machines.used(); ++m) {
    std::string_view name = shop.machines[m].name().str();
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    WorkList list;
    list.machine = shop::utf8_of_cp1250(name);
    for (const OperationFigures& op : figures.operations) {
      // An operation that is not placed is left out even when its machine_row matches.
      if (!op.placed || op.machine_row != m) continue;
      list.rows.push_back({shop::utf8_of_cp1250(op.part_id), shop::utf8_of_cp1250(op.op_no),
                           op.start, op.end, op.duration, op.unfinished});
    }
    // Stable: operations starting together keep table order.
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const WorkRow& a, const WorkRow& b) { return a.start < b.start; });
    lists.push_back(std::move(list));
  }
  return lists;
}

}  // namespace plan
