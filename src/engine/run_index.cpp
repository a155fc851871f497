/*
 * Finds once, by scanning every record for every owner, the operation slots of each part and the
 * capacity slots of each machine; a part's next operations are found again only when
 * next_operations_of sees its `nextOp` differ from the one they were found for.
 */
#include "engine/run_index.h"

#include "engine/fields.h"

namespace engine {

RunIndex::RunIndex(const shop::ShopData& shop) {
  // The lists are arrays of 10, one per slot, so these tables may hold no more.
  static_assert(decltype(shop::ShopData::parts)::max == 10);
  static_assert(decltype(shop::ShopData::machines)::max == 10);
  const int partCount = shop.parts.used();
  const int operationCount = shop.operations.used();
  for (int p = 1; p <= partCount; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    for (int o = 1; o <= operationCount; ++o) {
      if (part_of(shop.operations[o], shop.parts[p])) {
        operations_.slots[i][operations_.size[i]++] = static_cast<uint8_t>(o);
      }
    }
  }
  const int machineCount = shop.machines.used();
  const int capacityCount = shop.capacities.used();
  for (int m = 1; m <= machineCount; ++m) {
    const auto i = static_cast<std::size_t>(m - 1);
    for (int c = 1; c <= capacityCount; ++c) {
      if (interval_of(shop.capacities[c], shop.machines[m])) {
        intervals_.slots[i][intervals_.size[i]++] = static_cast<uint8_t>(c);
      }
    }
  }
}

void RunIndex::find_next_operations(const shop::ShopData& shop, int partSlot) const {
  const auto i = static_cast<std::size_t>(partSlot - 1);
  const shop::TPart& part = shop.parts[partSlot];
  next_.size[i] = 0;
  for (const int o : operations_of(partSlot)) {
    if (is_next_of(shop.operations[o], part)) {
      next_.slots[i][next_.size[i]++] = static_cast<uint8_t>(o);
    }
  }
  // Only the first character of `nextOp` is kept and compared.
  next_for_[i] = part.nextOp()[0];
  next_known_[i] = true;
}

}  // namespace engine
