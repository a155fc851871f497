/*
 * Hands out slots in ascending order, frees them only all at once, and counts write accesses per
 * slot.
 */
#include "chart/label_pool.h"

namespace chart {

void LabelPool::free_all() {
  taken_.fill(false);
  first_free_ = 1;
}

void LabelPool::free_and_hide_all() {
  free_all();
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Hidden slots are left untouched, so their versions do not move.
    if (states_[index(slot)].visible) label(slot).visible = false;
  }
}

int LabelPool::take_label() {
  for (int slot = first_free_; slot <= kSlots; ++slot) {
    if (!taken_[index(slot)]) {
      taken_[index(slot)] = true;
      // Slots are never freed one by one, so the search can resume here.
      first_free_ = slot + 1;
      return slot;
    }
  }
  if (exhausted_) exhausted_(kExhaustedMessage);
  return kSlots;
}

LabelState& LabelPool::label(int slot) {
  LabelState& state = states_.at(index(slot));
  ++versions_[index(slot)];
  return state;
}

}  // namespace chart
