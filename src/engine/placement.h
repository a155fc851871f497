#pragma once
// umistit_Operaci: fixes when the chosen operation runs on the given machine.
//
// Searches all 70 capacity slots (also those past the count, which keep older
// intervals) from slot 1 for the first interval of the machine whose `to` is
// strictly above both the machine's `freeFrom` and `predecessorEnd`; `from`
// plays no part in the choice. The first pass of a call, when the operation's
// `start` still reads "000", places the first segment: it starts at the latest
// of the interval's `from`, the machine's `freeFrom` and `predecessorEnd`.
// Every later pass is a continuation, whatever `start` reads (a first segment
// may well have started at 000): it keeps `start` and ends at the interval's
// `from` plus the remaining duration. A segment whose end would pass the
// interval's `to`, or the last time 999, is cut at `to` and the rest carried
// on, so no end past 999 is ever written.
//
// Changes: the operation's `start` and `end`, the machine's `freeFrom` (= the
// last segment's end), the machine's flag in `machineActive` (cleared when a
// search finds nothing, which also drops the rest of the duration), the
// operation's `workplace`, and the part's `nextOp`, which is
// raised by one character code in every case, also when nothing was placed.
//
// Returns true when a search found nothing, so the operation was given up on
// (not placed at all, or the rest of its duration dropped).
//
// Ends because every pass that does not end it sets `freeFrom` to the `to` of
// the interval just used, which was strictly above it in text order.

#include <array>

#include "engine/fields.h"
#include "engine/host.h"
#include "shop/records.h"

namespace engine {

bool umistit_Operaci(shop::ShopData& shop, Host& host, int operationIndex, int partIndex,
                     int machineIndex, Time3 predecessorEnd, MachineActive& machineActive);

// How an interval's `to` must compare with the predecessor's end: strictly
// above it in a schedule-all run, at least equal to it in hand scheduling.
enum class PredecessorTest { kStrict, kOrEqual };

// The interval search both placements share: the first capacity slot, of all
// slots, of the machine whose `to` is strictly above the machine's `freeFrom`
// and passes the predecessor test. Null when there is none.
const shop::TCapacity* suitable_interval(const shop::ShopData& shop, const shop::TMachine& machine,
                                         const Time3& predecessorEnd, PredecessorTest test);

// One pass of a placement, shared with hand scheduling: puts the next segment
// of the operation into `interval` and sets the operation's `start` (first
// segment only) and `end`, the machine's `freeFrom` and the remaining duration
// `xdelka` ("00" when nothing is left). `firstPass` is true only for the first
// pass of a call.
void place_segment(shop::TOperation& operation, shop::TMachine& machine,
                   const shop::TCapacity& interval, const Time3& predecessorEnd, Duration2& xdelka,
                   bool firstPass);

// Writes machineRow into the operation's two-character `workplace`: '0' +
// row div 10, then '0' + row mod 10, so rows outside 0..99 still read back as
// the same number for -489..2079.
inline void record_workplace(shop::TOperation& operation, int machineRow) {
  operation.workplace().set(std::array<char, 2>{static_cast<char>('0' + machineRow / 10),
                                                static_cast<char>('0' + machineRow % 10)});
}

// The pass places a first segment: the first pass of a call on an operation
// whose `start` still reads "000".
inline bool is_first_segment(const shop::TOperation& operation, bool firstPass) {
  return firstPass && same_bytes<3>(operation.start().data(), kNotPlaced.data());
}

}  // namespace engine
