#pragma once
// rozvrhni_vse: one schedule-all run over the shop as loaded, then its score.
//
// List scheduling: every machine of the table starts active. Each iteration
// takes the earliest free active machine (nejdrive_volny_stroj; machine 1 when
// none), asks the rule of the current "Metoda" index (read anew every
// iteration) for an operation for it, and places it (umistit_Operaci). When the
// rule has none (chosen deadline "999") the machine is deactivated. After a
// placement every machine of the group of the part's next operation is made
// active again. The loop ends when no machine is active; the run is then
// scored with the "Kritérium" of that moment (schedule_quality). Keeping the
// request's record of the run (kvalita_rozvrhu) is the caller's.
// Once the placement gives up on an operation, the rules offer nothing more of
// its part in this run (every part slot with its id), as for a part without a
// next operation; the re-activation after that placement stays as it is.
// Returns the score, the operations on which the placement gave up (the
// scoring counts their parts as ending at the last time) and the operations
// handed to the placement.
//
// The loop ends on any table contents: every placement raises one part's
// `nextOp` by one code and only an operation whose `opNo` equals it can be
// placed, so a part's `nextOp` can advance through at most as many codes as
// there are operation records (50 < 256, so it can never come round to an
// operation again); every iteration without a placement clears one active
// flag, and flags are set again only after placements.
//
// A "Metoda" index outside 0..3 counts as no operation for the machine.

#include <cstdint>

#include "engine/host.h"
#include "engine/unfinished.h"
#include "shop/records.h"

namespace engine {

struct RunResult {
  int32_t quality = 0;
  Unfinished unfinished;  // the placement gave up on these
  Unfinished handed;      // handed to the placement, placed in full or not
};

RunResult rozvrhni_vse(shop::ShopData& shop, Host& host);

}  // namespace engine
