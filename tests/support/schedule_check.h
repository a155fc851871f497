#pragma once
// An independent check of a schedule left in the operations table: by a
// schedule-all run, by hand scheduling, or read back from Operace.opt. It
// shares no code with the engine's placement; it recomputes everything from
// the shop as loaded and the times written.
//
// Which operations it looks at: an operation is *placed* when its `start` or
// `end` differs from the record as loaded, and *placed in full* when it is
// placed and not in `unfinished` (the operations on which the placement gave
// up). An operation left as loaded is not placed and is checked only for
// readable times.
//
// Faults found, each one line of text naming the operation as PART.OPNO:
//  - `start` or `end` is not three digits, or `end` is before `start`;
//  - a placed operation's `workplace` is not a loaded machine of its group;
//  - a placed-in-full operation does not cover exactly its `duration` of its
//    machine's available time between `start` and `end` (available time: the
//    union of the machine's capacity intervals, all 70 slots, as loaded);
//  - `unfinished` does not match the tables: an operation handed to the
//    placement (numbered below its part's `nextOp` after the run) and not
//    placed is missing from it, or an operation in it covers its whole
//    duration. So the set the quality is checked with is itself checked;
//  - a placed-in-full operation starts before its predecessor (the slot
//    before, same part) ends, when that one is placed in full too;
//  - two placed operations overlap on one machine (spans start..end, ends
//    excluded; an empty span overlaps nothing);
//  - `reportedQuality` (when given) differs from the lateness recomputed from
//    `afterRun`: per part, the operations numbered one code below its `nextOp`
//    that end after `due`, an unfinished one counting as ending at 999;
//    summed, or the floor of the root of the summed squares when !linear.
// A shop the check cannot judge is reported too: a machine whose intervals
// overlap or are not listed in time order (the placement uses intervals in
// slot order, so only such calendars have a well-defined available time), or
// tables of different sizes.
//
// An empty result means the schedule is sound.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/unfinished.h"
#include "shop/records.h"

namespace schedule_check {

std::vector<std::string> check_schedule(const shop::ShopData& asLoaded,
                                        const shop::ShopData& afterRun,
                                        const engine::Unfinished& unfinished,
                                        std::optional<int32_t> reportedQuality, bool linear);

// The lateness of `afterRun` as the check recomputes it (see above).
int32_t recomputed_quality(const shop::ShopData& afterRun, const engine::Unfinished& unfinished,
                           bool linear);

// The latest `end` of all operations placed (as defined above); 0 when none.
int32_t latest_end(const shop::ShopData& asLoaded, const shop::ShopData& afterRun);

}  // namespace schedule_check
