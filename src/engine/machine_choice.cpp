/*
 * Picks the machine that the schedule-all loop serves next. While scanning the active machines it
 * also moves each one's `freeFrom` into its first usable interval, so afterwards the returned time
 * and the machine table agree for the chosen machine.
 */
#include "engine/machine_choice.h"

#include "engine/trace.h"
#include "shop/digits.h"

namespace engine {

MachineChoice nejdrive_volny_stroj(shop::ShopData& shop, const RunIndex& index, Host& host,
                                   MachineActive& machineActive) {
  Time3 earliest = kNone;
  int machineIndex = 1;
  const int machineCount = shop.machines.used();
  // Nothing here but the trace lines calls the host, so with the trace off at
  // the start it stays off.
  const bool tracing = host.tracing();

  for (int i = 1; i <= machineCount; ++i) {
    if (!machineActive[i]) continue;
    shop::TMachine& machine = shop.machines[i];
    if (tracing) {
      trace(host, "Nejdrive_volny_stroj:  Stroj ", Digits{i, 3}, ":", machine.name(), " posledni ",
            machine.freeFrom());
    }

    for (const int j : index.intervals_of(i)) {
      const shop::TCapacity& interval = shop.capacities[j];
      // Example: `freeFrom` "040" and an interval 050-080 give "050", which is below "080", so
      // this machine offers 050. An interval 020-030 leaves "040" as it is and is skipped as used
      // up.
      if (less_fixed<3>(machine.freeFrom().data(), interval.from().data())) {
        machine.freeFrom().set(interval.from().str());
      }
      if (!less_fixed<3>(machine.freeFrom().data(), interval.to().data())) continue;  // used up
      if (less_fixed<3>(machine.freeFrom().data(), earliest.data())) {
        earliest = copy_of<3>(machine.freeFrom());
        machineIndex = i;
      }
      // Stops at the first usable interval, so later slots of this machine are never looked at.
      break;
    }

    if (same(earliest, kNone)) machineActive[i] = false;
  }

  trace(host, "nejdrive_volny_stroj: Nalezen  nejdrive volny stroj ", Digits{machineIndex, 3}, ":",
        shop.machines[machineIndex].name(), " volny nejdriv ", earliest);
  return {machineIndex, earliest};
}

}  // namespace engine
