#pragma once
// umistit_Operaci: fixes when the chosen operation runs on the given machine.
//
// Searches all 70 capacity slots (also those past the count, which keep older
// intervals) from slot 1 for the first interval of the machine whose `to` is
// strictly above both the machine's `freeFrom` and `predecessorEnd`; `from`
// plays no part in the choice. A first segment (the operation's `start` still
// "000") starts at the latest of the interval's `from`, the machine's
// `freeFrom` and `predecessorEnd`; a continuation segment keeps `start` and
// ends at the interval's `from` plus the remaining duration. A segment that
// passes the interval's `to` is cut there and the rest carried on. Since
// `start` is "000" as long as the first segment started at time 0, such a
// segment is followed by another "first" segment.
//
// Changes: the operation's `start` and `end`, the machine's `freeFrom` (= the
// last segment's end), the machine's flag in `machineActive` (cleared when a
// search finds nothing, which also drops the rest of the duration), the
// operation's `workplace` through the chart, and the part's `nextOp`, which is
// raised by one character code in every case, also when nothing was placed.
//
// Returns true when a search found nothing, so the operation was given up on
// (not placed at all, or the rest of its duration dropped).
//
// Ends because every pass that does not end it sets `freeFrom` to the `to` of
// the interval just used, which was strictly above it in text order.

#include "engine/fields.h"
#include "engine/host.h"
#include "shop/records.h"

namespace engine {

bool umistit_Operaci(shop::ShopData& shop, Host& host, int operationIndex, int partIndex,
                     int machineIndex, Time3 predecessorEnd, MachineActive& machineActive);

// One pass of a placement, shared with hand scheduling: puts the next segment
// of the operation into `interval` and sets the operation's `start` (first
// segment only) and `end`, the machine's `freeFrom` and the remaining duration
// `xdelka` ("00" when nothing is left).
void place_segment(shop::TOperation& operation, shop::TMachine& machine,
                   const shop::TCapacity& interval, const Time3& predecessorEnd, Duration2& xdelka);

inline bool is_first_segment(const shop::TOperation& operation) {
  return same_bytes<3>(operation.start().data(), kNotPlaced.data());
}

}  // namespace engine
