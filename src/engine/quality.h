#pragma once
// kvalita_rozvrhu: the closing step of a schedule-all run. Scores the schedule
// left in the tables, shows the score, logs the run and keeps the best variant.
//
// Score (lower is better): for every part, each operation numbered one
// character code below the part's `nextOp` (the last one handed to placement)
// whose `end` is strictly after the part's `due` adds its lateness; with
// "Kritérium" 0 the sum of lateness, otherwise the truncated square root of the
// sum of squared lateness. An operation on which the run's placement gave up
// counts as ending at the last time, 999: an unfinished schedule must never
// score as on time.
//
// Then, in this order: the quality label is made visible; the trace line
// "Pokus: ..." is sent; the trial-log line is written (attempt, quality and
// the previous best, each right-aligned in 5 characters); when the score is
// strictly below `bestQuality`, `bestQuality` is lowered, Operace.opt is
// saved, a trace line is sent and the label's hint names the run; the label's
// caption shows score and best; the window's attempt counter is advanced.
// Numbers in trace lines, caption and hint are their last four digits.
//
// A failed trial-log line leaves `bestQuality` and the attempt counter as they
// were; a failed save leaves `bestQuality` already lowered and the counter
// not advanced. Either error propagates.

#include <cstdint>

#include "engine/host.h"
#include "engine/unfinished.h"
#include "shop/records.h"

namespace engine {

// The `end` the scoring takes for an operation: its field, or the last time
// when the placement gave up on it.
int32_t scored_end(const shop::ShopData& shop, const Unfinished& unfinished, int operationSlot);

// The score alone, without any effect: what kvalita_rozvrhu shows and logs.
// `linear` is "Kritérium" index 0.
int32_t schedule_quality(const shop::ShopData& shop, const Unfinished& unfinished, bool linear);

void kvalita_rozvrhu(const shop::ShopData& shop, Host& host, const Unfinished& unfinished,
                     int32_t& quality, int32_t& bestQuality);

}  // namespace engine
