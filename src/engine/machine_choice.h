#pragma once
// nejdrive_volny_stroj: which active machine can start work first, and when.
//
// Walks the active machines in table order. Each one's `freeFrom` is moved up
// to the start of its first usable interval in capacity slot order (usable:
// `freeFrom` below the interval's `to`); that change stays in the machine
// table for the rest of the run, whether or not the machine is chosen. The
// machine with the strictly lowest such time wins, so ties go to the earlier
// slot. Only a machine's first usable interval counts, even if a later slot of
// the same machine starts earlier.
//
// Deactivation follows the running result, not the machine's own: a machine is
// cleared in `machineActive` when nothing has been found yet by the time it
// was scanned, so a machine without an interval that comes after one with an
// interval stays active in this call.
//
// Returns the MachineChoice: `machineIndex` (1 when nothing qualifies) and
// `earliest` ("999" when no active machine has a usable interval). Sends one
// trace line per active machine and one for the result. Cost: machines x
// capacities.

#include "engine/fields.h"
#include "engine/host.h"
#include "engine/run_index.h"
#include "shop/records.h"

namespace engine {

struct MachineChoice {
  int machineIndex = 1;
  Time3 earliest = kNone;
};

MachineChoice nejdrive_volny_stroj(shop::ShopData& shop, const RunIndex& index, Host& host,
                                   MachineActive& machineActive);

}  // namespace engine
