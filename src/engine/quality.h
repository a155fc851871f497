#pragma once
// The score of a schedule-all run, and kvalita_rozvrhu: the record a request
// keeps of each run (label, trial log, best variant, attempt counter).
//
// Score (lower is better), part by part in table order:
//  - a part is *unfinished* when the run's placement gave up on one of its
//    operations, or when its `nextOp` still names one of its operations among
//    the loaded slots (that one was never handed to the placement). It counts
//    as ending at the last time, 999: it adds one lateness, 999 minus its
//    `due`, when `due` is below "999" in text order. Work that never ran must
//    never score as on time;
//  - any other part is scored by each operation numbered one character code
//    below its `nextOp` (the last one handed to placement) whose `end` is
//    strictly after the part's `due`: that `end` minus `due`.
// With "Kritérium" 0 the sum of the lateness, otherwise the truncated square
// root of the sum of squared lateness. Nothing is written into any record.
//
// kvalita_rozvrhu, called by the request after each run with its score, does
// in this order: the quality label is made visible; the trace line
// "Pokus: ..." is sent; the trial-log line is written (attempt, quality and
// the previous best, each right-aligned in 5 characters); when the score is
// strictly below `bestQuality`, `bestQuality` is lowered, Operace.opt is
// saved and a trace line is sent; the label is given the score, the best and,
// for a new best, this run's attempt number (show_quality); the window's
// attempt counter is advanced. Numbers in trace lines are their last four
// digits.
//
// A failed trial-log line leaves `bestQuality` and the attempt counter as they
// were; a failed save leaves `bestQuality` already lowered and the counter
// not advanced. Either error propagates.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/fields.h"
#include "engine/host.h"
#include "engine/unfinished.h"
#include "shop/digits.h"
#include "shop/records.h"
#include "shop/score.h"
#include "shop/time_range.h"

namespace engine {

inline constexpr std::string_view kLastTimeText = "999";
static_assert(shop::kLastTime == 999);

// The part in the slot is unfinished after a run (see above): `unfinished`
// holds the operations the run's placement gave up on.
bool part_unfinished(const shop::ShopData& shop, const Unfinished& unfinished, int partSlot);

// One lateness the score adds up.
struct Lateness {
  int partSlot;
  int32_t end;       // the end scored: 999 for an unfinished part
  int32_t lateness;  // end minus the part's due
  bool unfinished;   // the part is unfinished
};

// The scoring walk, the only one: calls add(const Lateness&) for every
// lateness the score adds up, parts in table order. The window's score and
// the comparison's figures both come from it.
template <class Add>
void for_each_lateness(const shop::ShopData& shop, const Unfinished& unfinished, Add&& add) {
  const int partCount = shop.parts.used();
  const int operationCount = shop.operations.used();
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = shop.parts[p];
    const int32_t due = shop::digits_to_int(part.due());
    if (part_unfinished(shop, unfinished, p)) {
      if (shop::text_less(part.due(), kLastTimeText)) {
        add(Lateness{p, shop::kLastTime, shop::kLastTime - due, true});
      }
      continue;
    }
    for (int o = 1; o <= operationCount; ++o) {
      const shop::TOperation& operation = shop.operations[o];
      if (!part_of(operation, part) || !is_last_handed_of(operation, part)) continue;
      if (!shop::text_less(part.due(), operation.end())) continue;
      const int32_t end = shop::digits_to_int(operation.end());
      add(Lateness{p, end, end - due, false});
    }
  }
}

// The score alone, without any effect: what kvalita_rozvrhu shows and logs.
// `linear` is "Kritérium" index 0.
int32_t schedule_quality(const shop::ShopData& shop, const Unfinished& unfinished, bool linear);

// The request's record of its runs, kept by the caller of a run (the window's
// workbench); the engine's run never touches it.
class RunRecord {
 public:
  virtual ~RunRecord() = default;
  // The quality label lblKvalita: made visible, then given the score of the
  // run, the best score of the request and, when this run is the new best,
  // its attempt number (the label's hint names it; otherwise the hint stays).
  virtual void set_quality_visible(bool visible) = 0;
  virtual void show_quality(int32_t quality, int32_t best, std::optional<int32_t> bestAttempt) = 0;
  // One line of the current trial log (without line end). May throw.
  virtual void write_trial_line(std::string_view line) = 0;
  // Writes the operations table to Operace.opt. May throw.
  virtual void save_best_schedule() = 0;
  // The window's run counter, advanced by one (wrapping like an unsigned
  // 32-bit number) after every run.
  virtual int32_t attempt() const = 0;
  virtual void advance_attempt() = 0;
};

void kvalita_rozvrhu(Trace& trace, RunRecord& record, int32_t quality, int32_t& bestQuality);

}  // namespace engine
