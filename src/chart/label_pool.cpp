#include "chart/label_pool.h"

namespace chart {

void LabelPool::free_all() { taken_.fill(false); }

void LabelPool::free_and_hide_all() {
  taken_.fill(false);
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (states_[index(slot)].visible) label(slot).visible = false;
  }
}

int LabelPool::take_label() {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!taken_[index(slot)]) {
      taken_[index(slot)] = true;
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
