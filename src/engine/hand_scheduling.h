#pragma once
// rozvrhni_operaci: places one operation of a part scheduled by hand.
//
// Machine choice: every one of the 10 machine slots (not only the loaded ones)
// first has its `freeFrom` brought into its intervals: raised to the `from` of
// each of its intervals, in capacity slot order, until one has `to` above it.
// A machine left without such an interval gets `freeFrom` "136" when it was
// free earlier; a later `freeFrom` stays, so a machine never goes back in time
// (chosen, it then finds no interval and nothing is placed). Among the
// machines of the operation's group the one with the strictly lowest
// `freeFrom` is chosen, ties to the earlier slot; 0 when the group has no
// machine.
//
// Placement: as in the schedule-all run (the same interval search, segments
// and cut at 999), except that an interval qualifies when `predecessorEnd` is
// at most its `to` (not strictly below), both the found interval and the
// placed segment are always traced, a failed search shows a direct message box
// (only while "Sledovat" is ticked) instead of a trace line, no machine flag
// exists, and the part's `nextOp` is untouched.
// `predecessorEnd` is the `end` of the slot before when it is of the same part.
//
// Changes: `freeFrom` of all 10 machine slots, the operation's `start`, `end`
// and `workplace`; the operation is drawn on the chosen
// machine's row, row 0 when no machine of its group exists. An operation slot
// outside the table is ignored.
//
// Returns true when a search found nothing, so the operation was given up on
// (not placed at all, or the rest of its duration dropped).

#include <bitset>
#include <functional>
#include <string_view>

#include "engine/host.h"
#include "shop/records.h"

namespace engine {

bool rozvrhni_operaci(shop::ShopData& shop, Host& host, int operationIndex);

// Operation slots (1..50, bit = slot) whose places a restored best schedule
// gave them. A hand request leaves them where they are and works around them.
using KeptPlaces = std::bitset<decltype(shop::ShopData::operations)::max + 1>;

// Whether every operation of part `partId` is kept; false for a part
// without operations.
bool all_kept(const shop::ShopData& shop, const KeptPlaces& kept, std::string_view partId);

// Raises (never lowers) the `freeFrom` of every machine slot to the latest
// `end` of the kept operations whose `workplace` is that slot, so that hand
// scheduling places nothing on a machine before the restored work on it is
// done. A `workplace` outside 1..10 names no machine and is passed over.
void occupy_kept_places(shop::ShopData& shop, const KeptPlaces& kept);

// Hand scheduling of one part: goes through the loaded operation slots in
// order and calls `announce(slot)` for every operation whose `partId` is
// `partId`; each of them that is not kept and whose `start` is still "000" is
// placed with rozvrhni_operaci, until it gives up on one. None of the part's
// later operations is placed after that: it would start before that one's
// work is done. Returns the slot given up on, 0 when none.
int place_part_by_hand(shop::ShopData& shop, Host& host, std::string_view partId,
                       const std::function<void(int operationSlot)>& announce,
                       const KeptPlaces& kept = {});

}  // namespace engine
