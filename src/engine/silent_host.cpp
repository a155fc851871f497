#include "engine/silent_host.h"

#include <array>

namespace engine {

void SilentHost::show_operation_on_machine(int operationSlot, int machineRow) {
  // What the chart writes into the record; nothing is drawn.
  const std::array<char, 2> workplace = {static_cast<char>('0' + machineRow / 10),
                                         static_cast<char>('0' + machineRow % 10)};
  shop_.operations[operationSlot].workplace().set(workplace);
}

int SilentHost::random_below(int k) {
  // The draw the window makes: nothing is drawn for a single candidate.
  if (k <= 1) return 0;
  return std::uniform_int_distribution<int>(0, k - 1)(random_);
}

}  // namespace engine
