/*
 * Runs one whole schedule-all pass. Each round takes the earliest-free active machine, lets the
 * rule chosen in "Metoda" pick an operation for it, places that operation, and reactivates the
 * machines that can do the part's new next operation. Rounds go on until no machine is active;
 * then the run is scored. `machineActive`, the RunIndex and `result` carry the state from round to
 * round.
 */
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
  const int machineCount = shop.machines.used();
  // Runs after umistit_Operaci has raised the part's `nextOp`, so it reaches the machines for the
  // following operation.
  for (const int o : index.next_operations_of(shop, partIndex)) {
    const shop::TOperation& operation = shop.operations[o];
    for (int m = 1; m <= machineCount; ++m) {
      if (machine_does(shop.machines[m], operation)) machineActive[m] = true;
    }
  }
}

}  // namespace

RunResult rozvrhni_vse(shop::ShopData& shop, Host& host) {
  RunIndex index(shop);
  RunResult result;
  Unfinished& unfinished = result.unfinished;
  MachineActive machineActive;
  const int machineCount = shop.machines.used();
  // Every loaded machine starts active.
  for (int m = 1; m <= machineCount; ++m) machineActive[m] = true;

  bool anyActive = false;

  do {
    const int machineIndex = nejdrive_volny_stroj(shop, index, host, machineActive).machineIndex;

    // "Metoda" is read anew each round, so a change during a run takes effect in the next round.
    // An index outside 0..3 yields no choice, which deactivates the machine.
    const int method = host.method();
    const Choice choice =
        method >= 0 && method < static_cast<int>(kRules.size())
            ? kRules[static_cast<std::size_t>(method)](shop, index, host, machineIndex)
            : Choice{};

    if (!choice.found()) {
      // A machine switched off here can come back when a later placement activates it for another
      // part's next operation.
      machineActive[machineIndex] = false;
      trace(host, "rozvrhni_vse: pro stroj", shop.machines[machineIndex].name(), " neni operace");
    } else {
      const shop::TOperation& operation = shop.operations[choice.operationIndex];
      trace(host, "rozvrhni_vse: Nalezena operace ", operation.partId(), ".", operation.opNo(), " ",
            operation.machineGroup(), " delka ", operation.duration());
      const bool gaveUp = umistit_Operaci(shop, host, choice.operationIndex, choice.partIndex,
                                          machineIndex, choice.predecessorEnd, machineActive);
      // Marked as handed whether or not the placement gave up.
      result.handed.mark(choice.operationIndex);
      if (gaveUp) {
        unfinished.mark(choice.operationIndex);
        // Its later operations would start before this one's work is done.
        const int partCount = shop.parts.used();
        // Every part slot with the operation's id is given up, so repeated ids are all stopped.
        for (int p = 1; p <= partCount; ++p) {
          if (part_of(operation, shop.parts[p])) index.give_up_part(p);
        }
      }
      activate_for_next_operation(shop, index, choice.partIndex, machineActive);
    }

    // The loop ends only once every machine flag is off.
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

  // "Kritérium" is read once, after the last round: index 0 scores linearly.
  result.quality = schedule_quality(shop, unfinished, host.criterion() == 0);
  return result;
}

}  // namespace engine
