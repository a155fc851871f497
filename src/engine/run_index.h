#pragma once
// Which records belong together, found once per schedule-all run instead of
// in every iteration: the operations of each part (same `partId` as the
// part's `id`) and the capacity intervals of each machine (same
// `machineName` as the machine's `name`), both in slot order.
//
// A run writes only times, `nextOp` and, through the chart, `workplace`; no
// id, name, operation number or count changes while it goes on, so the lists
// stay exact for the whole run, and walking one visits the same records, in
// the same order, as walking the whole table and skipping the others.
//
// It also holds the one piece of run state the rules need: the parts the run
// has given up on.

#include <array>
#include <cstdint>
#include <span>

#include "shop/records.h"

namespace engine {

class RunIndex {
 public:
  explicit RunIndex(const shop::ShopData& shop);

  // Operation slots of part slot 1..count (operations 1..count only).
  std::span<const uint8_t> operations_of(int partSlot) const { return list(operations_, partSlot); }
  // Those of them whose `opNo` is the part's `nextOp` as it is now. Found
  // again only after the part's `nextOp` has changed.
  std::span<const uint8_t> next_operations_of(const shop::ShopData& shop, int partSlot) const {
    const auto i = static_cast<std::size_t>(partSlot - 1);
    if (!next_known_.at(i) || next_for_[i] != shop.parts[partSlot].nextOp()[0]) {
      find_next_operations(shop, partSlot);
    }
    return list(next_, partSlot);
  }
  // A part the run has given up on: its placement gave up on one of its
  // operations, so the rules offer nothing more of it in this run.
  void give_up_part(int partSlot) { given_up_.at(static_cast<std::size_t>(partSlot - 1)) = true; }
  bool given_up(int partSlot) const { return given_up_.at(static_cast<std::size_t>(partSlot - 1)); }

  // Capacity slots of machine slot 1..count (capacities 1..count only).
  std::span<const uint8_t> intervals_of(int machineSlot) const {
    return list(intervals_, machineSlot);
  }

 private:
  template <int Max>
  struct Lists {
    std::array<std::array<uint8_t, Max>, 10> slots;
    std::array<uint8_t, 10> size{};
  };
  template <int Max>
  static std::span<const uint8_t> list(const Lists<Max>& lists, int owner) {
    const auto i = static_cast<std::size_t>(owner - 1);
    return {lists.slots.at(i).data(), lists.size.at(i)};
  }

  void find_next_operations(const shop::ShopData& shop, int partSlot) const;

  Lists<decltype(shop::ShopData::operations)::max> operations_;
  Lists<decltype(shop::ShopData::capacities)::max> intervals_;
  // The next operations of each part, and the `nextOp` they were found for.
  mutable Lists<decltype(shop::ShopData::operations)::max> next_;
  mutable std::array<char, 10> next_for_{};
  mutable std::array<bool, 10> next_known_{};
  std::array<bool, 10> given_up_{};
};

}  // namespace engine
