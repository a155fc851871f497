#include "engine/run.h"

#include "engine/fields.h"
#include "engine/machine_choice.h"
#include "engine/placement.h"
#include "engine/quality.h"
#include "engine/rules.h"
#include "engine/run_index.h"
#include "engine/trace.h"

namespace engine {
namespace {

// Activates every machine that can do the part's next operation.
void activate_for_next_operation(const shop::ShopData& shop, const RunIndex& index, int partIndex,
                                 MachineActive& machineActive) {
  const int machineCount = used_slots(shop.machines);
  for (const int o : index.next_operations_of(shop, partIndex)) {
    const shop::TOperation& operation = shop.operations[o];
    for (int m = 1; m <= machineCount; ++m) {
      if (machine_does(shop.machines[m], operation)) machineActive[m] = true;
    }
  }
}

}  // namespace

Unfinished rozvrhni_vse(shop::ShopData& shop, Host& host, int32_t& quality, int32_t& bestQuality) {
  RunIndex index(shop);
  Unfinished unfinished;
  MachineActive machineActive;
  const int machineCount = used_slots(shop.machines);
  for (int m = 1; m <= machineCount; ++m) machineActive[m] = true;

  int machineIndex = 1;
  int operationIndex = 1;
  int partIndex = 1;
  Time3 earliest = kNone;
  Time3 chosenDeadline = kNone;
  Time3 predecessorEnd = kNoTime;
  bool anyActive = false;

  do {
    nejdrive_volny_stroj(shop, index, host, machineIndex, machineActive, earliest);

    const int method = host.method();
    if (method >= 0 && method < static_cast<int>(kIndexedRules.size())) {
      kIndexedRules[static_cast<std::size_t>(method)](shop, index, host, operationIndex, partIndex,
                                                      machineIndex, chosenDeadline, predecessorEnd);
    } else {
      chosenDeadline = kNone;
    }

    if (same(chosenDeadline, kNone)) {
      machineActive[machineIndex] = false;
      trace(host, "rozvrhni_vse: pro stroj", shop.machines[machineIndex].name(), " neni operace");
    } else {
      const shop::TOperation& operation = shop.operations[operationIndex];
      trace(host, "rozvrhni_vse: Nalezena operace ", operation.partId(), ".", operation.opNo(), " ",
            operation.machineGroup(), " delka ", operation.duration());
      if (umistit_Operaci(shop, host, operationIndex, partIndex, machineIndex, predecessorEnd,
                          machineActive)) {
        unfinished.mark(operationIndex);
        // Its later operations would start before this one's work is done.
        const int partCount = used_slots(shop.parts);
        for (int p = 1; p <= partCount; ++p) {
          if (part_of(operation, shop.parts[p])) index.give_up_part(p);
        }
      }
      activate_for_next_operation(shop, index, partIndex, machineActive);
    }

    anyActive = false;
    // Only trace lines call the host in this loop: off at its start, off to its end.
    const bool tracing = host.tracing();
    for (int m = 1; m <= machineCount; ++m) {
      if (!machineActive[m]) continue;
      anyActive = true;
      if (tracing) trace(host, "rozvrhni_vse: ", shop.machines[m].name(), " aktivni ");
    }
    trace(host, anyActive ? "rozvrhni_vse: existuje aktivn\xED stroj"
                          : "rozvrhni_vse: neexistuje aktivn\xED stroj");
  } while (anyActive);

  kvalita_rozvrhu(shop, host, unfinished, quality, bestQuality);
  return unfinished;
}

}  // namespace engine
