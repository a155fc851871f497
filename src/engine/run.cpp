#include "engine/run.h"

#include "engine/fields.h"
#include "engine/machine_choice.h"
#include "engine/placement.h"
#include "engine/quality.h"
#include "engine/rules.h"
#include "engine/trace.h"

namespace engine {
namespace {

// Activates every machine that can do the part's next operation.
void activate_for_next_operation(const shop::ShopData& shop, int partIndex,
                                 MachineActive& machineActive) {
  const shop::TPart& part = shop.parts[partIndex];
  const int operationCount = used_slots(shop.operations);
  const int machineCount = used_slots(shop.machines);
  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& operation = shop.operations[o];
    if (operation.partId().str() != part.id().str() ||
        operation.opNo().str() != part.nextOp().str()) {
      continue;
    }
    for (int m = 1; m <= machineCount; ++m) {
      if (machine_does(shop.machines[m], operation)) machineActive[m] = true;
    }
  }
}

}  // namespace

void rozvrhni_vse(shop::ShopData& shop, Host& host, int32_t& quality, int32_t& bestQuality) {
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
    nejdrive_volny_stroj(shop, host, machineIndex, machineActive, earliest);

    const int method = host.method();
    if (method >= 0 && method < static_cast<int>(kRules.size())) {
      kRules[static_cast<std::size_t>(method)](shop, host, operationIndex, partIndex, machineIndex,
                                               chosenDeadline, predecessorEnd);
    } else {
      chosenDeadline = kNone;
    }

    if (chosenDeadline == kNone) {
      machineActive[machineIndex] = false;
      trace(host, "rozvrhni_vse: pro stroj", shop.machines[machineIndex].name(), " neni operace");
    } else {
      const shop::TOperation& operation = shop.operations[operationIndex];
      trace(host, "rozvrhni_vse: Nalezena operace ", operation.partId(), ".", operation.opNo(), " ",
            operation.machineGroup(), " delka ", operation.duration());
      umistit_Operaci(shop, host, operationIndex, partIndex, machineIndex, predecessorEnd,
                      machineActive);
      activate_for_next_operation(shop, partIndex, machineActive);
    }

    anyActive = false;
    for (int m = 1; m <= machineCount; ++m) {
      if (!machineActive[m]) continue;
      anyActive = true;
      trace(host, "rozvrhni_vse: ", shop.machines[m].name(), " aktivni ");
    }
    trace(host, anyActive ? "rozvrhni_vse: existuje aktivn\xED stroj"
                          : "rozvrhni_vse: neexistuje aktivn\xED stroj");
  } while (anyActive);

  kvalita_rozvrhu(shop, host, quality, bestQuality);
}

}  // namespace engine
