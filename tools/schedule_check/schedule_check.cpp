/*
 * Recomputes a schedule's soundness and lateness from two copies of the shop: the records as
 * loaded and the records after a run, matched slot by slot. `calendar_of` turns each machine's
 * capacity intervals into a time-ordered span list. `holdings_of` then measures, for every changed
 * operation, how much of that calendar its start-end span covers, flagging malformed times and
 * wrong machines. `check_schedule`, `unfinished_parts` and `as_saved_by_a_run` all build these
 * holdings first and judge each operation by comparing its held time with its `duration`. The
 * quality and unfinished-part logic depend on each part's `nextOp`, which `as_saved_by_a_run` must
 * have raised beforehand for a schedule read back from Operace.opt.
 */
#include "schedule_check/schedule_check.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace schedule_check {
namespace {

using Faults = std::vector<std::string>;

// A field of decimal digits as a number; nullopt when it holds anything else.
std::optional<int32_t> value_of(std::string_view field) {
  int32_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A time field: exactly three digits.
std::optional<int32_t> time_of(std::string_view field) {
  // The length test comes first, so "42" and "0042" are both rejected while "042" gives 42.
  return field.size() == 3 ? value_of(field) : std::nullopt;
}

// A field that is not all digits counts as 0 here, so a malformed `duration`, `due` or `end`
// silently takes the value 0.
int32_t number_of(std::string_view field) { return value_of(field).value_or(0); }

// Text of a fault, built by appending (no temporaries to concatenate).
std::string piece(std::string_view text) { return std::string(text); }
std::string piece(int32_t number) { return std::to_string(number); }
// This is a fold over the comma operator, appending each part in argument order. For example,
// `cat("slot ", 3, " of ", "'M1'")` gives "slot 3 of 'M1'".
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string line;
  (line.append(piece(parts)), ...);
  return line;
}

std::string name_of(const shop::TOperation& operation) {
  return cat(operation.partId().str(), ".", operation.opNo().str());
}

std::string quoted(std::string_view bytes) { return cat("'", bytes, "'"); }

// A half-open span: `from` is included and `to` is excluded, so 10-20 covers 10 units.
struct Span {
  int32_t from;
  int32_t to;
};

// Available time of one machine: its intervals in time order. Reports a
// calendar it cannot take as the machine's time.
std::vector<Span> calendar_of(const shop::ShopData& shop, const shop::TMachine& machine,
                              Faults& faults) {
  std::vector<Span> calendar;
  // All capacity slots up to `max` are scanned, not just the used ones, and they are matched to
  // the machine by name.
  for (int c = 1; c <= shop.capacities.max; ++c) {
    const shop::TCapacity& interval = shop.capacities[c];
    if (interval.machineName().str() != machine.name().str()) continue;
    const auto from = time_of(interval.from());
    const auto to = time_of(interval.to());
    const std::string where = cat("shop: capacity slot ", c, " of ", quoted(machine.name().str()));
    // A malformed or reversed interval is reported and skipped, so it adds no available time.
    if (!from || !to || *from > *to) {
      faults.push_back(cat(where, " is not an interval: ", quoted(interval.from().str()), "-",
                           quoted(interval.to().str())));
      continue;
    }
    // The test is against the end of the last accepted interval. An interval starting exactly
    // where the previous one ends is accepted, and a reported one is still added.
    if (!calendar.empty() && *from < calendar.back().to) {
      faults.push_back(cat(where, " overlaps or precedes the interval before it"));
    }
    calendar.push_back({*from, *to});
  }
  return calendar;
}

// The sum of each interval's overlap with `from`..`to`. For calendar {0-10, 20-30}, the span 5-25
// gives 5 + 5 = 10.
int32_t available_between(const std::vector<Span>& calendar, int32_t from, int32_t to) {
  int32_t total = 0;
  for (const Span& s : calendar) total += std::max(0, std::min(s.to, to) - std::max(s.from, from));
  return total;
}

// Machine slot named by a `workplace` field, 0 when it names none.
int machine_slot_of(const shop::TOperation& operation) {
  const std::string_view w = operation.workplace().str();
  // The first two characters are read as a two-digit slot, so "07" gives 7. A non-digit in either
  // position gives 0, which `holdings_of` treats as lying outside the machine range.
  if (w[0] < '0' || w[0] > '9' || w[1] < '0' || w[1] > '9') return 0;
  return (w[0] - '0') * 10 + (w[1] - '0');
}

// The part slot of the operation's part; 0 when its `partId` names no part.
int part_slot_of(const shop::ShopData& shop, const shop::TOperation& operation) {
  // This is a linear search by id; with duplicate ids the lowest slot wins.
  for (int p = 1; p <= shop.parts.used(); ++p) {
    if (shop.parts[p].id().str() == operation.partId().str()) return p;
  }
  return 0;
}

// Characters are compared as unsigned bytes, so operation numbers order by byte value even above
// 127.
unsigned char code(char c) { return static_cast<unsigned char>(c); }

// The operation was handed to the placement: its number is below its part's
// `nextOp` (which every placement raises by one).
bool handed_over(const shop::ShopData& afterRun, const shop::TOperation& operation) {
  const int p = part_slot_of(afterRun, operation);
  // Only the first character of `opNo` and `nextOp` is compared. With `opNo` '2' and `nextOp` '3'
  // the operation counts as handed over, but with '3' it does not.
  return p != 0 && code(operation.opNo()[0]) < code(afterRun.parts[p].nextOp()[0]);
}

bool same_times(const shop::TOperation& a, const shop::TOperation& b) {
  return a.start().str() == b.start().str() && a.end().str() == b.end().str();
}

// The floor square root, found by counting up: 10 gives 3 and 25 gives 5.
int64_t integer_root(int64_t n) {
  int64_t r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// The first operation of the part (by number, then slot) for which `pick`
// holds; 0 when none.
template <class Pick>
int first_of_part(const shop::ShopData& shop, const shop::TPart& part, Pick pick) {
  int found = 0;
  for (int o = 1; o <= shop.operations.used(); ++o) {
    const shop::TOperation& operation = shop.operations[o];
    if (operation.partId().str() != part.id().str() || !pick(o)) continue;
    // The strict `<` keeps the lower slot among operations with equal numbers.
    if (found == 0 || code(operation.opNo()[0]) < code(shop.operations[found].opNo()[0])) {
      found = o;
    }
  }
  return found;
}

// The operation that makes the part unfinished (see the header); 0 when the
// part is finished.
int unfinished_because(const shop::ShopData& afterRun, const engine::Unfinished& unfinished,
                       const shop::TPart& part) {
  return first_of_part(afterRun, part, [&](int o) {
    // The predicate matches an operation the placement gave up on, or the one `nextOp` still
    // names, which was never handed over.
    return unfinished[o] || afterRun.operations[o].opNo()[0] == part.nextOp()[0];
  });
}

// Machine time held by each operation, -1 when its times or machine are a
// fault already reported.
struct Holding {
  // `machine` is a one-based machine slot, set only for a placed operation without faults.
  int machine = 0;  // 0: not placed
  Span span{0, 0};
  // `held` is the calendar time covered by `span`, not the span's length. It stays 0 when no
  // calendars are passed.
  int32_t held = 0;
  bool fault = false;
};

// The result has one entry per operation slot, and index 0 is unused. `faults` may be null, in
// which case problems are only marked in `Holding::fault`; the non-checking callers use this to
// stay silent.
std::vector<Holding> holdings_of(const shop::ShopData& asLoaded, const shop::ShopData& afterRun,
                                 const std::vector<std::vector<Span>>* calendars, Faults* faults) {
  const int machineCount = asLoaded.machines.used();
  std::vector<Holding> holdings(static_cast<std::size_t>(asLoaded.operations.used()) + 1);
  for (int o = 1; o <= asLoaded.operations.used(); ++o) {
    Holding& h = holdings[static_cast<std::size_t>(o)];
    const shop::TOperation& after = afterRun.operations[o];
    const std::string name = name_of(after);
    const auto start = time_of(after.start());
    const auto end = time_of(after.end());
    // The time format is checked before the comparison with the loaded record, so malformed times
    // are marked even on an operation that was left as loaded.
    if (!start || !end) {
      if (faults) {
        faults->push_back(cat(name, ": times are not three digits: ", quoted(after.start().str()),
                              " - ", quoted(after.end().str())));
      }
      h.fault = true;
      continue;
    }
    // Unchanged times mean the operation was not placed, so `machine` and `held` stay 0 even if
    // `workplace` changed.
    if (same_times(asLoaded.operations[o], after)) continue;  // not placed
    if (*end < *start) {
      if (faults) faults->push_back(cat(name, ": ends at ", *end, " before it starts at ", *start));
      h.fault = true;
      continue;
    }
    const int machine = machine_slot_of(after);
    // The group required is the operation's own `machineGroup` after the run, and it is compared
    // with the loaded machine's group.
    if (machine < 1 || machine > machineCount ||
        asLoaded.machines[machine].group() != after.machineGroup().str()) {
      if (faults) {
        faults->push_back(cat(name, ": placed on ", quoted(after.workplace().str()),
                              ", not a machine of group ", quoted(after.machineGroup().str())));
      }
      h.fault = true;
      continue;
    }
    h.machine = machine;
    h.span = {*start, *end};
    // For example, a span of 5-25 on a machine available during 0-10 and 20-30 holds 10, so an
    // operation with duration 10 counts as finished.
    if (calendars)
      h.held = available_between((*calendars)[static_cast<std::size_t>(machine)], *start, *end);
  }
  return holdings;
}

}  // namespace

int32_t recomputed_quality(const shop::ShopData& afterRun, const engine::Unfinished& unfinished,
                           bool linear) {
  int64_t sum = 0;
  auto add = [&](int64_t lateness) { sum += linear ? lateness : lateness * lateness; };
  for (int p = 1; p <= afterRun.parts.used(); ++p) {
    const shop::TPart& part = afterRun.parts[p];
    const int32_t due = number_of(part.due());
    // An unfinished part ends at 999. With `due` 100 it adds 899 to the linear sum, or 899² =
    // 808201 to the squared sum.
    if (unfinished_because(afterRun, unfinished, part) != 0) {
      if (due < 999) add(999 - due);
      continue;
    }
    // The part's last operation is numbered one code below `nextOp`, which is only meaningful
    // after `nextOp` has been raised. If several operations share that number, each one adds its
    // own lateness.
    const auto lastOpNo = static_cast<char>(code(part.nextOp()[0]) - 1);
    for (int o = 1; o <= afterRun.operations.used(); ++o) {
      const shop::TOperation& operation = afterRun.operations[o];
      if (operation.partId().str() != part.id().str() || operation.opNo()[0] != lastOpNo) continue;
      // Lateness is clipped at 0, so early operations add nothing.
      add(std::max(0, number_of(operation.end()) - due));
    }
  }
  // For the quadratic criterion, latenesses of 3 and 4 sum to 25 and give 5.
  return static_cast<int32_t>(linear ? sum : integer_root(sum));
}

int32_t latest_end(const shop::ShopData& asLoaded, const shop::ShopData& afterRun) {
  int32_t latest = 0;
  // Taking the smaller count keeps both tables indexable if their sizes differ.
  const int count = std::min(asLoaded.operations.used(), afterRun.operations.used());
  for (int o = 1; o <= count; ++o) {
    // Operations that were not placed are skipped. A placed operation whose end is malformed
    // counts as ending at 0.
    if (same_times(asLoaded.operations[o], afterRun.operations[o])) continue;
    latest = std::max(latest, number_of(afterRun.operations[o].end()));
  }
  return latest;
}

std::vector<std::string> unfinished_parts(const shop::ShopData& asLoaded,
                                          const shop::ShopData& afterRun,
                                          const engine::Unfinished& unfinished) {
  // Calendar faults are discarded here, because `check_schedule` is the one that reports them.
  Faults ignored;
  const int machineCount = asLoaded.machines.used();
  std::vector<std::vector<Span>> calendars(static_cast<std::size_t>(machineCount) + 1);
  for (int m = 1; m <= machineCount; ++m) {
    calendars[static_cast<std::size_t>(m)] = calendar_of(asLoaded, asLoaded.machines[m], ignored);
  }
  const std::vector<Holding> holdings = holdings_of(asLoaded, afterRun, &calendars, nullptr);

  std::vector<std::string> parts;
  for (int p = 1; p <= afterRun.parts.used(); ++p) {
    const shop::TPart& part = afterRun.parts[p];
    if (unfinished_because(afterRun, unfinished, part) == 0) continue;
    // The first operation that did not finish: holds less than its duration,
    // or was never handed over.
    const int o = first_of_part(afterRun, part, [&](int slot) {
      const shop::TOperation& operation = afterRun.operations[slot];
      const Holding& h = holdings[static_cast<std::size_t>(slot)];
      return unfinished[slot] || !handed_over(afterRun, operation) ||
             (!h.fault && h.held < number_of(operation.duration()));
    });
    const shop::TOperation& operation = afterRun.operations[o];
    const Holding& h = holdings[static_cast<std::size_t>(o)];
    // Any held time is labelled a partial placement. Otherwise the label separates an operation
    // that was handed over but not placed from one that was never handed over.
    const char* what = h.held > 0                         ? "placed in part"
                       : handed_over(afterRun, operation) ? "not placed"
                                                          : "never handed over";
    parts.push_back(cat(part.id().str(), " (", name_of(operation), " ", what, ")"));
  }
  return parts;
}

engine::Unfinished as_saved_by_a_run(const shop::ShopData& asLoaded, shop::ShopData& saved) {
  Faults ignored;
  const int machineCount = asLoaded.machines.used();
  std::vector<std::vector<Span>> calendars(static_cast<std::size_t>(machineCount) + 1);
  for (int m = 1; m <= machineCount; ++m) {
    calendars[static_cast<std::size_t>(m)] = calendar_of(asLoaded, asLoaded.machines[m], ignored);
  }
  const std::vector<Holding> holdings = holdings_of(asLoaded, saved, &calendars, nullptr);
  const int operationCount = std::min(asLoaded.operations.used(), saved.operations.used());
  // An operation counts as handed over when its times or its `workplace` changed. Changing
  // `workplace` alone counts, even though `holdings_of` ignores it.
  auto handed = [&](int o) {
    return !same_times(asLoaded.operations[o], saved.operations[o]) ||
           asLoaded.operations[o].workplace().str() != saved.operations[o].workplace().str();
  };

  for (int p = 1; p <= saved.parts.used(); ++p) {
    shop::TPart& part = saved.parts[p];
    // Each pass raises `nextOp` by one when the operation bearing that number was handed over,
    // restarting the scan after every raise because slots need not follow operation numbers. For
    // example, with operations 1, 2 and 3 where only 1 and 2 changed, `nextOp` goes from '1' to
    // '2' to '3' and stops.
    for (bool raised = true; raised;) {
      raised = false;
      for (int o = 1; o <= operationCount; ++o) {
        const shop::TOperation& operation = saved.operations[o];
        if (operation.partId().str() == part.id().str() &&
            operation.opNo()[0] == part.nextOp()[0] && handed(o)) {
          part.nextOp()[0] = static_cast<char>(code(part.nextOp()[0]) + 1);
          raised = true;
          break;
        }
      }
    }
  }

  engine::Unfinished givenUp;
  for (int o = 1; o <= operationCount; ++o) {
    const Holding& h = holdings[static_cast<std::size_t>(o)];
    // An operation counts as given up when it was handed over, has no format or machine fault, and
    // holds less than its duration.
    if (handed(o) && !h.fault && h.held < number_of(saved.operations[o].duration())) {
      givenUp.mark(o);
    }
  }
  return givenUp;
}

std::vector<std::string> check_schedule(const shop::ShopData& asLoaded,
                                        const shop::ShopData& afterRun,
                                        const engine::Unfinished& unfinished,
                                        std::optional<int32_t> reportedQuality, bool linear) {
  Faults faults;
  // Every later comparison matches slots one to one, so tables of different sizes end the check at
  // once.
  if (asLoaded.operations.count != afterRun.operations.count ||
      asLoaded.machines.count != afterRun.machines.count ||
      asLoaded.parts.count != afterRun.parts.count) {
    faults.push_back("tables differ in size from the shop as loaded");
    return faults;
  }
  const int machineCount = asLoaded.machines.used();
  const int operationCount = asLoaded.operations.used();

  std::vector<std::vector<Span>> calendars(static_cast<std::size_t>(machineCount) + 1);
  for (int m = 1; m <= machineCount; ++m) {
    // Calendar problems go into the same fault list here, ahead of the operation faults.
    calendars[static_cast<std::size_t>(m)] = calendar_of(asLoaded, asLoaded.machines[m], faults);
  }
  const std::vector<Holding> holdings = holdings_of(asLoaded, afterRun, &calendars, &faults);
  auto holding = [&](int o) -> const Holding& { return holdings[static_cast<std::size_t>(o)]; };

  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& after = afterRun.operations[o];
    const std::string name = name_of(after);
    // This is tested before faulted holdings are skipped, so a missing part is reported for every
    // operation.
    if (part_slot_of(afterRun, after) == 0) {
      faults.push_back(
          cat(name, ": its part ", quoted(after.partId().str()), " is not in the parts table"));
    }
    const Holding& h = holding(o);
    if (h.fault) continue;
    const int32_t duration = number_of(after.duration());
    // At most one of these three faults is reported per operation.
    if (h.held > duration) {
      faults.push_back(cat(name, ": ", h.span.from, "-", h.span.to, " holds ", h.held,
                           " units of available time, more than its duration ", duration));
    } else if (unfinished[o] && duration > 0 && h.held == duration) {
      faults.push_back(cat(name, ": reported as given up but holds its whole duration"));
    } else if (!unfinished[o] && h.held < duration && handed_over(afterRun, after)) {
      faults.push_back(cat(name, ": handed to the placement but holds ", h.held, " of ", duration,
                           ", and not reported as given up"));
    }
  }

  // Order within each part, and nothing after an unfinished operation; then
  // machine rows.
  for (int a = 1; a <= operationCount; ++a) {
    const shop::TOperation& opA = afterRun.operations[a];
    const Holding& hA = holding(a);
    if (hA.fault) continue;
    for (int b = 1; b <= operationCount; ++b) {
      const shop::TOperation& opB = afterRun.operations[b];
      const Holding& hB = holding(b);
      // B must hold some time. A may hold none, which the finish test below relies on.
      if (b == a || hB.fault || hB.held == 0 || opA.partId().str() != opB.partId().str()) continue;
      // Order is by operation number, then by slot: two operations numbered '2' in slots 4 and 7
      // are taken with slot 4 first.
      const bool aFirst =
          code(opA.opNo()[0]) < code(opB.opNo()[0]) || (opA.opNo()[0] == opB.opNo()[0] && a < b);
      if (!aFirst) continue;
      if (hA.held > 0 && hB.span.from < hA.span.to) {
        faults.push_back(cat(name_of(opB), ": starts at ", hB.span.from, " before ", name_of(opA),
                             " ends at ", hA.span.to));
      }
      // A that held less than its duration makes every later operation of its part that holds time
      // a fault. For example, A unplaced with duration 5 and a later B placed is reported once for
      // B.
      if (hA.held < number_of(opA.duration())) {
        faults.push_back(cat(name_of(opB), ": holds machine time after ", name_of(opA),
                             ", which did not finish"));
      }
    }
  }
  for (int a = 1; a <= operationCount; ++a) {
    const Holding& hA = holding(a);
    // Faulted holdings keep `machine` 0 and so are skipped. Each pair is tested once, with `b`
    // above `a`.
    if (hA.machine == 0 || hA.span.from >= hA.span.to) continue;
    for (int b = a + 1; b <= operationCount; ++b) {
      const Holding& hB = holding(b);
      if (hB.machine != hA.machine || hB.span.from >= hB.span.to) continue;
      // This is a half-open overlap test: 10-20 and 20-30 share no unit, while 10-20 and 19-30
      // overlap.
      if (hA.span.from < hB.span.to && hB.span.from < hA.span.to) {
        faults.push_back(cat(name_of(afterRun.operations[a]), " ", hA.span.from, "-", hA.span.to,
                             " and ", name_of(afterRun.operations[b]), " ", hB.span.from, "-",
                             hB.span.to, " overlap on ",
                             quoted(asLoaded.machines[hA.machine].name().str())));
      }
    }
  }

  if (reportedQuality) {
    // The quality is recomputed with the same `unfinished` set that was itself just checked above.
    const int32_t recomputed = recomputed_quality(afterRun, unfinished, linear);
    if (recomputed != *reportedQuality) {
      faults.push_back(cat("quality reported ", *reportedQuality, ", recomputed ", recomputed));
    }
  }
  return faults;
}

}  // namespace schedule_check
