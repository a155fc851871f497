#pragma once
// The figures of the plan on the chart: per part its due, the end of its last
// operation, its lateness and its state; per operation its machine, times and
// the segments its machine's breaks cut it into; the plan's score under both
// criteria. A plan is scored as a schedule-all run scores it
// (engine::for_each_lateness): a part with an operation not placed in full
// counts as ending at 999, so its lateness is 999 minus its due.
//
// The figures are computed once when a plan comes on screen (after a
// request, after a restore), never per run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/unfinished.h"
#include "shop/records.h"

namespace plan {

// Where the plan on screen came from.
enum class Source : uint8_t {
  kNone,      // nothing scheduled is shown
  kRun,       // the last run of a "Vše" request
  kRestored,  // Operace.opt, by "Obnovit optimální"
  kByHand,    // one part scheduled by hand
};

enum class PartState : uint8_t { kOnTime, kLate, kUnfinished };

// [from, to) in the shop's time units.
struct Span {
  int32_t from = 0;
  int32_t to = 0;
  bool operator==(const Span&) const = default;
};

struct PartFigures {
  int slot = 0;
  std::string id;  // windows-1250, the record's 3 bytes
  int32_t due = 0;
  bool has_end = false;  // false for a part without operations
  int32_t end = 0;       // its last operation's end; 999 when unfinished
  int32_t lateness = 0;  // what the score adds for it (0 when on time)
  PartState state = PartState::kOnTime;
};

struct OperationFigures {
  int slot = 0;
  int part_slot = 0;    // 0 when no part has its id
  std::string part_id;  // windows-1250 bytes, as in the record
  std::string op_no;
  std::string group;
  int machine_row = 0;  // its `workplace`
  std::string machine;  // that machine's name without trailing blanks; "" when none
  int32_t start = 0;
  int32_t end = 0;
  int32_t duration = 0;
  int32_t deadline = 0;
  bool placed = false;      // drawn on its machine row (its record differs from the files')
  bool unfinished = false;  // not placed in full: given up, placed in part, or never handed over
  // The machine's available time between start and end; empty when the
  // machine has none there (then the bar is drawn in one piece).
  std::vector<Span> segments;

  std::string caption() const { return part_id + "." + op_no; }  // "D01.2"
};

struct Figures {
  Source source = Source::kNone;
  int32_t attempt = 0;  // kRun: the run's attempt number
  std::vector<PartFigures> parts;
  std::vector<OperationFigures> operations;
  int32_t linear = 0;
  int32_t quadratic = 0;

  int32_t score(int criterion) const { return criterion == 0 ? linear : quadratic; }
  // The figures of the part with this id; null when none.
  const PartFigures* part(std::string_view id) const;
};

// After a schedule-all run: `asLoaded` the tables the run started from,
// `unfinished` what the run returned. The score equals the run's.
Figures of_run(const shop::ShopData& asLoaded, const shop::ShopData& afterRun,
               const engine::Unfinished& unfinished, int32_t attempt);

// A plan no run scored (restored, or placed by hand): scored as a run that
// left these times would be. An operation is handed over when its times or
// workplace differ from `asLoaded`; a part's next operation is found from the
// loaded `nextOp` on over its handed operations; an operation handed over
// that holds less than its duration of its machine's time is given up.
Figures of_placed(const shop::ShopData& asLoaded, const shop::ShopData& shown, Source source);

// The machine's available time in [start, end): its capacity intervals that
// meet the span, cut to it, in time order, overlaps merged.
std::vector<Span> available_segments(const shop::ShopData& shop, int machineRow, int32_t start,
                                     int32_t end);

}  // namespace plan
