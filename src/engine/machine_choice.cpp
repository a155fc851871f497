#include "engine/machine_choice.h"

#include "engine/trace.h"
#include "shop/digits.h"

namespace engine {

void nejdrive_volny_stroj(shop::ShopData& shop, Host& host, int& machineIndex,
                          MachineActive& machineActive, Time3& earliest) {
  earliest = kNone;
  machineIndex = 1;
  const int machineCount = used_slots(shop.machines);
  const int capacityCount = used_slots(shop.capacities);

  for (int i = 1; i <= machineCount; ++i) {
    if (!machineActive[i]) continue;
    shop::TMachine& machine = shop.machines[i];
    trace(host, "Nejdrive_volny_stroj:  Stroj ", Digits{i, 3}, ":", machine.name(), " posledni ",
          machine.freeFrom());

    for (int j = 1; j <= capacityCount; ++j) {
      const shop::TCapacity& interval = shop.capacities[j];
      if (!interval_of(interval, machine)) continue;
      if (shop::text_less(machine.freeFrom(), interval.from())) {
        machine.freeFrom().set(interval.from().str());
      }
      if (!shop::text_less(machine.freeFrom(), interval.to())) continue;  // used up
      if (shop::text_less(machine.freeFrom(), text(earliest))) {
        earliest = copy_of<3>(machine.freeFrom());
        machineIndex = i;
      }
      break;
    }

    if (earliest == kNone) machineActive[i] = false;
  }

  trace(host, "nejdrive_volny_stroj: Nalezen  nejdrive volny stroj ", Digits{machineIndex, 3}, ":",
        shop.machines[machineIndex].name(), " volny nejdriv ", earliest);
}

}  // namespace engine
