#pragma once
// An independent check of a schedule left in the operations table: by a
// schedule-all run, by hand scheduling, or read back from Operace.opt. It
// shares no code with the engine's placement or scoring; it recomputes
// everything from the shop as loaded and the times written.
//
// Each operation is *placed* when its `start` or `end` differs from the
// record as loaded; it then holds the machine time between them on its
// `workplace` (available time: the union of that machine's capacity
// intervals, all 70 slots, as loaded). An operation left as loaded holds
// none. By the time it holds, each operation is
//  - finished: exactly its `duration`;
//  - unfinished: less (nothing placed, or the rest of it dropped);
//  - a fault: more, or placed outside its group, or overlapping another.
//
// Faults found, each one line of text naming the operation as PART.OPNO:
//  - its `partId` names no part of the parts table;
//  - `start` or `end` is not three digits, or `end` is before `start`;
//  - a placed operation's `workplace` is not a loaded machine of its group;
//  - a placed operation holds more than its `duration`;
//  - `unfinished` (the operations on which the placement gave up) does not
//    match the tables: an operation handed to the placement (numbered below
//    its part's `nextOp` after the run) that holds less than its duration is
//    missing from it, or one in it holds its whole duration (duration above
//    0). So the set the quality is checked with is itself checked;
//  - two operations of one part that both hold machine time, in full or in
//    part, are out of order: the later one by operation number starts before
//    the earlier one ends;
//  - an operation holds machine time after an unfinished operation of its
//    part (by operation number): nothing of a part may run after work that
//    could not;
//  - two placed operations overlap on one machine (spans start..end, ends
//    excluded; an empty span overlaps nothing);
//  - `reportedQuality` (when given) differs from the quality recomputed below.
// A shop the check cannot judge is reported too: a machine whose intervals
// overlap or are not listed in time order (the placement uses intervals in
// slot order, so only such calendars have a well-defined available time), or
// tables of different sizes.
//
// Unfinished parts are no fault and are listed apart: a part is unfinished
// when one of its operations is in `unfinished`, or its `nextOp` after the run
// still names one of its operations (that one was never handed over).
//
// Recomputed quality: an unfinished part counts as ending at 999 and adds
// 999 minus its `due` when `due` is below 999; any other part adds, for each
// operation numbered one code below its `nextOp` that ends after `due`, that
// end minus `due`. Summed, or the floor of the root of the summed squares when
// !linear.
//
// An empty list of faults means the schedule is sound.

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

// The unfinished parts, each as "D03 (D03.2 not placed)": the part and its
// first operation that did not finish (not placed, placed in part, or never
// handed over).
std::vector<std::string> unfinished_parts(const shop::ShopData& asLoaded,
                                          const shop::ShopData& afterRun,
                                          const engine::Unfinished& unfinished);

// The quality of `afterRun` as the check recomputes it (see above).
int32_t recomputed_quality(const shop::ShopData& afterRun, const engine::Unfinished& unfinished,
                           bool linear);

// The latest `end` of all operations placed (as defined above); 0 when none.
int32_t latest_end(const shop::ShopData& asLoaded, const shop::ShopData& afterRun);

// What a schedule-all run must have done to leave `saved` (read back from
// Operace.opt over the shop as loaded), which keeps no `nextOp` and no list of
// given-up operations. An operation was handed to the placement when its
// times or its `workplace` differ from the record as loaded (a run draws every
// one it hands over on a machine row of 1 or more); each part's `nextOp` is
// raised past its operations handed over, one number at a time from its first
// one. Returns the operations handed over that hold less than their duration.
// (An operation of duration 00 given up on cannot be told from one placed,
// when its times stay as loaded.)
engine::Unfinished as_saved_by_a_run(const shop::ShopData& asLoaded, shop::ShopData& saved);

}  // namespace schedule_check
