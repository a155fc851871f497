#pragma once
// The operations of one schedule-all run on which the placement gave up: no
// suitable interval at the first pass, or the rest of a split operation
// dropped at a later pass. The record then holds only what was placed (or its
// values from the file), so the scoring counts its part as unfinished.

#include <array>
#include <cstddef>

#include "shop/records.h"

namespace engine {

struct Unfinished {
  static constexpr int max = decltype(shop::ShopData::operations)::max;
  std::array<bool, max> slots{};

  void mark(int slot) {
    if (slot >= 1 && slot <= max) slots[static_cast<std::size_t>(slot - 1)] = true;
  }
  bool operator[](int slot) const {
    return slot >= 1 && slot <= max && slots[static_cast<std::size_t>(slot - 1)];
  }
  int count() const {
    int n = 0;
    for (const bool s : slots) n += s ? 1 : 0;
    return n;
  }
};

}  // namespace engine
