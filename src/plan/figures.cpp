/*
 * Turns shop tables into the figures of a shown plan. of_run scores a run's result with engine
 * functions and fills one PartFigures per part slot and one OperationFigures per operation slot.
 * of_placed scores a plan no run produced: on a copy of the shown tables it advances each part's
 * nextOp over its handed operations and marks under-held operations as given up, then passes the
 * copy to of_run. An operation counts as handed when its start, end or workplace differs from the
 * loaded tables. available_segments clips a machine's capacity intervals to a span.
 */
#include "plan/figures.h"

#include <algorithm>

#include "engine/quality.h"
#include "shop/digits.h"
#include "shop/relations.h"
#include "shop/time_range.h"

namespace plan {
namespace {

int32_t number(std::string_view field) { return shop::digits_to_int(field); }

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Placed by a request, a restore or by hand: the record no longer reads as
// the files give it.
bool handed(const shop::ShopData& asLoaded, const shop::ShopData& shown, int o) {
  const shop::TOperation& now = shown.operations[o];
  const shop::TOperation& was = asLoaded.operations[o];
  return now.start().str() != was.start().str() || now.end().str() != was.end().str() ||
         now.workplace().str() != was.workplace().str();
}

// Example: {[2,5), [7,8)} holds 3 + 1 = 4.
int32_t held(const std::vector<Span>& segments) {
  int32_t sum = 0;
  for (const Span& s : segments) sum += s.to - s.from;
  return sum;
}

// The first part slot, from 1, whose part the operation belongs to; 0 when none matches.
int part_slot_of(const shop::ShopData& shop, const shop::TOperation& operation) {
  for (int p = 1; p <= shop.parts.used(); ++p) {
    if (shop::part_of(operation, shop.parts[p])) return p;
  }
  return 0;
}

}  // namespace

// Linear search; the first part with the id wins.
const PartFigures* Figures::part(std::string_view id) const {
  for (const PartFigures& p : parts) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Returns nothing for a row outside 1..used() or an empty or reversed span. Spans are sorted by
// from, then to, and touching ones merge too, since the test is <=. Example: [0,4), [3,6), [6,9)
// become [0,9).
std::vector<Span> available_segments(const shop::ShopData& shop, int machineRow, int32_t start,
                                     int32_t end) {
  std::vector<Span> spans;
  if (machineRow < 1 || machineRow > shop.machines.used() || end <= start) return spans;
  const shop::TMachine& machine = shop.machines[machineRow];
  for (int c = 1; c <= shop.capacities.used(); ++c) {
    const shop::TCapacity& capacity = shop.capacities[c];
    if (!shop::interval_of(capacity, machine)) continue;
    // Each matching capacity interval is cut to [start, end); intervals left empty are dropped.
    const Span cut{std::max(start, number(capacity.from())), std::min(end, number(capacity.to()))};
    if (cut.from < cut.to) spans.push_back(cut);
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.from < b.from || (a.from == b.from && a.to < b.to);
  });
  std::vector<Span> merged;
  for (const Span& s : spans) {
    if (!merged.empty() && s.from <= merged.back().to) {
      merged.back().to = std::max(merged.back().to, s.to);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

Figures of_run(const shop::ShopData& asLoaded, const shop::ShopData& afterRun,
               const engine::Unfinished& unfinished, int32_t attempt) {
  Figures figures;
  figures.source = Source::kRun;
  figures.attempt = attempt;
  // true asks for the linear score, false for the quadratic one, both over the same tables and
  // unfinished set.
  figures.linear = engine::schedule_quality(afterRun, unfinished, true);
  figures.quadratic = engine::schedule_quality(afterRun, unfinished, false);

  const int partCount = afterRun.parts.used();
  const int operationCount = afterRun.operations.used();
  // Indexed by part slot, so index 0 stays unused. A part with several late entries has their
  // lateness summed.
  std::vector<int32_t> lateness(static_cast<std::size_t>(partCount) + 1, 0);
  engine::for_each_lateness(afterRun, unfinished, [&](const engine::Lateness& late) {
    lateness[static_cast<std::size_t>(late.partSlot)] += late.lateness;
  });

  std::vector<bool> partUnfinished(static_cast<std::size_t>(partCount) + 1, false);
  for (int p = 1; p <= partCount; ++p) {
    const shop::TPart& part = afterRun.parts[p];
    PartFigures f;
    f.slot = p;
    f.id = std::string(part.id().str());
    f.due = number(part.due());
    f.lateness = lateness[static_cast<std::size_t>(p)];
    // An unfinished part counts as ending at shop::kLastTime, whatever its operations' records
    // say.
    if (engine::part_unfinished(afterRun, unfinished, p)) {
      partUnfinished[static_cast<std::size_t>(p)] = true;
      f.state = PartState::kUnfinished;
      f.has_end = true;
      f.end = shop::kLastTime;
    } else {
      // A finished part ends at the latest end among its operations for which is_last_handed_of
      // holds; has_end stays false when there are none.
      for (int o = 1; o <= operationCount; ++o) {
        const shop::TOperation& operation = afterRun.operations[o];
        if (!shop::part_of(operation, part) || !shop::is_last_handed_of(operation, part)) continue;
        const int32_t end = number(operation.end());
        f.end = f.has_end ? std::max(f.end, end) : end;
        f.has_end = true;
      }
      f.state = f.lateness > 0 ? PartState::kLate : PartState::kOnTime;
    }
    figures.parts.push_back(std::move(f));
  }

  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& operation = afterRun.operations[o];
    OperationFigures f;
    f.slot = o;
    f.part_slot = part_slot_of(afterRun, operation);
    f.part_id = std::string(operation.partId().str());
    f.op_no = std::string(operation.opNo().str());
    f.group = std::string(operation.machineGroup().str());
    // Both the workplace and the duration are read through the two-argument digits_to_int.
    f.machine_row = shop::digits_to_int(operation.workplace(), 2);
    f.start = number(operation.start());
    f.end = number(operation.end());
    f.duration = shop::digits_to_int(operation.duration(), 2);
    f.deadline = number(operation.deadline());
    f.placed = handed(asLoaded, afterRun, o);
    // A machine name and segments are set only for a placed operation whose row exists. Segments
    // use the loaded tables' capacities.
    if (f.placed && f.machine_row >= 1 && f.machine_row <= afterRun.machines.used()) {
      f.machine = trimmed(afterRun.machines[f.machine_row].name().str());
      f.segments = available_segments(asLoaded, f.machine_row, f.start, f.end);
    }
    // An unplaced operation of an unfinished part counts as unfinished too. part_slot 0 never
    // does, since partUnfinished[0] stays false.
    f.unfinished =
        unfinished[o] || (!f.placed && partUnfinished[static_cast<std::size_t>(f.part_slot)]);
    figures.operations.push_back(std::move(f));
  }
  return figures;
}

Figures of_placed(const shop::ShopData& asLoaded, const shop::ShopData& shown, Source source) {
  // Worked on a copy because each part's nextOp is rewritten below.
  shop::ShopData scored = shown;
  // Only slots present in both tables are compared.
  const int operationCount = std::min(asLoaded.operations.used(), shown.operations.used());
  // The part's next operation as a run would have left it: from the loaded
  // one on, past every operation of the part that was handed over.
  for (int p = 1; p <= scored.parts.used(); ++p) {
    shop::TPart& part = scored.parts[p];
    part.nextOp().set(asLoaded.parts[p].nextOp().str());
    // Each pass raises nextOp by one code; at most one per operation.
    for (int pass = 0; pass <= operationCount; ++pass) {
      bool raised = false;
      for (int o = 1; o <= operationCount && !raised; ++o) {
        const shop::TOperation& operation = scored.operations[o];
        if (shop::part_of(operation, part) && shop::is_next_of(operation, part) &&
            handed(asLoaded, scored, o)) {
          // Raises the first byte of nextOp by one.
          part.nextOp()[0] = static_cast<char>(static_cast<unsigned char>(part.nextOp()[0]) + 1);
          raised = true;
        }
      }
      if (!raised) break;
    }
  }
  engine::Unfinished givenUp;
  for (int o = 1; o <= operationCount; ++o) {
    if (!handed(asLoaded, scored, o)) continue;
    const shop::TOperation& operation = scored.operations[o];
    const std::vector<Span> segments =
        available_segments(asLoaded, shop::digits_to_int(operation.workplace(), 2),
                           number(operation.start()), number(operation.end()));
    // Example: duration 5 placed over [10,16) with only [10,12) and [14,16) available holds 4, so
    // the operation is given up.
    if (held(segments) < shop::digits_to_int(operation.duration(), 2)) givenUp.mark(o);
  }
  // Scored with attempt 0; source then replaces the kRun that of_run sets.
  Figures figures = of_run(asLoaded, scored, givenUp, 0);
  figures.source = source;
  return figures;
}

}  // namespace plan
