/*
 * Checks a schedule left in the tables after a run against the shop as loaded, collecting every
 * fault as a line of text rather than stopping at the first. check_schedule matches operations
 * slot by slot: an operation whose start and end are unchanged counts as not placed, and any other
 * must sit on a machine of its group and cover exactly its duration of calendar time. Placed
 * operations are then compared pairwise for predecessor order and machine overlap. Last, the
 * lateness from recomputed_quality is compared with the reported quality.
 */
#include "support/schedule_check.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace schedule_check {
namespace {

using Faults = std::vector<std::string>;

// A field of decimal digits as a number; nullopt when it holds anything else.
std::optional<int32_t> value_of(std::string_view field) {
  // Digits fold left to right, so "042" gives 0, then 4, then 42; one non-digit byte anywhere
  // rejects the whole field.
  int32_t value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A time field: exactly three digits.
std::optional<int32_t> time_of(std::string_view field) {
  // The length test comes first, so "12" is rejected even though it is all digits, while "012"
  // gives 12.
  return field.size() == 3 ? value_of(field) : std::nullopt;
}

// A damaged field reads as 0 here, so a bad duration or due time never stops the check.
int32_t number_of(std::string_view field) { return value_of(field).value_or(0); }

// Text of a fault, built by appending (no temporaries to concatenate).
std::string piece(std::string_view text) { return std::string(text); }
std::string piece(int32_t number) { return std::to_string(number); }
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

struct Span {
  int32_t from;
  int32_t to;
};

// Available time of one machine: its intervals in time order. Reports a
// calendar it cannot take as the machine's time.
std::vector<Span> calendar_of(const shop::ShopData& shop, const shop::TMachine& machine,
                              Faults& faults) {
  std::vector<Span> calendar;
  // The loop runs to max, not count, so slots past the count are read too. Intervals are taken in
  // table order, so the calendar must already be sorted.
  for (int c = 1; c <= shop.capacities.max; ++c) {
    const shop::TCapacity& interval = shop.capacities[c];
    if (interval.machineName().str() != machine.name().str()) continue;
    const auto from = time_of(interval.from());
    const auto to = time_of(interval.to());
    const std::string where = cat("shop: capacity slot ", c, " of ", quoted(machine.name().str()));
    // A rejected interval is skipped, so it adds no available time to the machine.
    if (!from || !to || *from > *to) {
      faults.push_back(cat(where, " is not an interval: ", quoted(interval.from().str()), "-",
                           quoted(interval.to().str())));
      continue;
    }
    // An overlapping interval is reported but still kept, so its time still counts as available.
    if (!calendar.empty() && *from < calendar.back().to) {
      faults.push_back(cat(where, " overlaps or precedes the interval before it"));
    }
    calendar.push_back({*from, *to});
  }
  return calendar;
}

int32_t available_between(const std::vector<Span>& calendar, int32_t from, int32_t to) {
  int32_t total = 0;
  // Each interval adds its overlap with [from, to). With intervals 001-010 and 015-050, an
  // operation at 009-020 gets 1 + 5 = 6 units.
  for (const Span& s : calendar) total += std::max(0, std::min(s.to, to) - std::max(s.from, from));
  return total;
}

// Machine slot named by a `workplace` field, 0 when it names none.
int machine_slot_of(const shop::TOperation& operation) {
  const std::string_view w = operation.workplace().str();
  // Only the first two bytes are read: "07" names slot 7. A non-digit gives 0, which the caller's
  // range check then rejects.
  if (w[0] < '0' || w[0] > '9' || w[1] < '0' || w[1] > '9') return 0;
  return (w[0] - '0') * 10 + (w[1] - '0');
}

// The operation was handed to the placement: its number is below its part's
// `nextOp` (which every placement raises by one).
bool handed_over(const shop::ShopData& afterRun, const shop::TOperation& operation) {
  // The first part with a matching id decides the answer. Only the first byte of the operation
  // number is compared, so operation '3' counts as handed over once nextOp is '4'.
  for (int p = 1; p <= std::clamp<int>(afterRun.parts.count, 0, afterRun.parts.max); ++p) {
    const shop::TPart& part = afterRun.parts[p];
    if (part.id().str() != operation.partId().str()) continue;
    return static_cast<unsigned char>(operation.opNo()[0]) <
           static_cast<unsigned char>(part.nextOp()[0]);
  }
  return false;
}

int64_t integer_root(int64_t n) {
  int64_t r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

}  // namespace

int32_t recomputed_quality(const shop::ShopData& afterRun, const engine::Unfinished& unfinished,
                           bool linear) {
  int64_t sum = 0;
  for (int p = 1; p <= std::clamp<int>(afterRun.parts.count, 0, afterRun.parts.max); ++p) {
    const shop::TPart& part = afterRun.parts[p];
    // A part's finishing operation is the one numbered just below nextOp. Only its end is scored,
    // not the end of every operation.
    const auto lastOpNo = static_cast<char>(static_cast<unsigned char>(part.nextOp()[0]) - 1);
    for (int o = 1; o <= std::clamp<int>(afterRun.operations.count, 0, afterRun.operations.max);
         ++o) {
      const shop::TOperation& operation = afterRun.operations[o];
      if (operation.partId().str() != part.id().str() || operation.opNo()[0] != lastOpNo) continue;
      // An operation that was given up is scored as ending at 999.
      const int32_t end = unfinished[o] ? 999 : number_of(operation.end());
      const int64_t lateness = std::max(0, end - number_of(part.due()));
      // In quadratic mode the squares are summed in 64 bits and the floor of the root is taken at
      // the end, so lateness 3 and 4 give 9 + 16 = 25, scored as 5.
      sum += linear ? lateness : lateness * lateness;
    }
  }
  return static_cast<int32_t>(linear ? sum : integer_root(sum));
}

int32_t latest_end(const shop::ShopData& asLoaded, const shop::ShopData& afterRun) {
  int32_t latest = 0;
  // Both tables are capped at 50 slots. Operations whose times are unchanged were not placed and
  // do not count toward the latest end.
  const int count = std::min(std::clamp<int>(asLoaded.operations.count, 0, 50),
                             std::clamp<int>(afterRun.operations.count, 0, 50));
  for (int o = 1; o <= count; ++o) {
    const shop::TOperation& before = asLoaded.operations[o];
    const shop::TOperation& after = afterRun.operations[o];
    if (before.start().str() == after.start().str() && before.end().str() == after.end().str()) {
      continue;
    }
    latest = std::max(latest, number_of(after.end()));
  }
  return latest;
}

std::vector<std::string> check_schedule(const shop::ShopData& asLoaded,
                                        const shop::ShopData& afterRun,
                                        const engine::Unfinished& unfinished,
                                        std::optional<int32_t> reportedQuality, bool linear) {
  Faults faults;
  // Slots are matched by index, so tables of different sizes cannot be compared at all.
  if (asLoaded.operations.count != afterRun.operations.count ||
      asLoaded.machines.count != afterRun.machines.count ||
      asLoaded.parts.count != afterRun.parts.count) {
    faults.push_back("tables differ in size from the shop as loaded");
    return faults;
  }
  const int machineCount = std::clamp<int>(asLoaded.machines.count, 0, asLoaded.machines.max);
  const int operationCount = std::clamp<int>(asLoaded.operations.count, 0, asLoaded.operations.max);

  // Index 0 is left empty so machine slot numbers can index the vector directly.
  std::vector<std::vector<Span>> calendars(static_cast<std::size_t>(machineCount) + 1);
  for (int m = 1; m <= machineCount; ++m) {
    calendars[static_cast<std::size_t>(m)] = calendar_of(asLoaded, asLoaded.machines[m], faults);
  }

  struct Placed {
    int slot;
    int machine;
    Span span;
    bool full;
  };
  std::vector<Placed> placed;
  for (int o = 1; o <= operationCount; ++o) {
    const shop::TOperation& before = asLoaded.operations[o];
    const shop::TOperation& after = afterRun.operations[o];
    const std::string name = name_of(after);
    const auto start = time_of(after.start());
    const auto end = time_of(after.end());
    if (!start || !end) {
      faults.push_back(cat(name, ": times are not three digits: ", quoted(after.start().str()),
                           " - ", quoted(after.end().str())));
      continue;
    }
    if (*end < *start) {
      faults.push_back(cat(name, ": ends at ", *end, " before it starts at ", *start));
      continue;
    }
    const bool givenUp = unfinished[o];
    const int32_t duration = number_of(after.duration());
    // Unchanged times mean the operation was not placed. That is a fault only if it was handed
    // over, was not given up, and has work to do.
    if (before.start().str() == after.start().str() && before.end().str() == after.end().str()) {
      // Not placed: a run must have said so if it handed the operation over.
      if (handed_over(afterRun, after) && !givenUp && duration > 0) {
        faults.push_back(
            cat(name, ": handed to the placement but not placed, and not reported as given up"));
      }
      continue;
    }
    const int machine = machine_slot_of(after);
    if (machine < 1 || machine > machineCount ||
        asLoaded.machines[machine].group() != after.machineGroup().str()) {
      faults.push_back(cat(name, ": placed on ", quoted(after.workplace().str()),
                           ", not a machine of group ", quoted(after.machineGroup().str())));
      continue;
    }
    // The operation is recorded before its calendar check, so the pairwise checks below still see
    // it even when its coverage is wrong. For a given-up operation, full is false.
    placed.push_back({o, machine, {*start, *end}, !givenUp});
    const int32_t covered =
        available_between(calendars[static_cast<std::size_t>(machine)], *start, *end);
    // A given-up operation that was placed must cover less than its duration. Any other placed
    // operation must cover its duration exactly.
    if (givenUp && covered >= duration) {
      faults.push_back(cat(name, ": reported as given up but covers its whole duration"));
    } else if (!givenUp && covered != duration) {
      faults.push_back(cat(name, ": ", *start, "-", *end, " covers ", covered,
                           " units of available time, not ", duration));
    }
  }

  // Predecessors and machine rows, among the operations placed.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    const shop::TOperation& opA = afterRun.operations[a.slot];
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      const shop::TOperation& opB = afterRun.operations[b.slot];
      // Only adjacent slots of the same part are compared, and only when both are full. This
      // relies on each part's operations sitting in consecutive slots in order.
      if (a.full && b.full && b.slot == a.slot + 1 && opA.partId().str() == opB.partId().str() &&
          b.span.from < a.span.to) {
        faults.push_back(cat(name_of(opB), ": starts at ", b.span.from,
                             " before its predecessor ends at ", a.span.to));
      }
      // Zero-length spans never overlap. The inequalities are strict, so one operation ending at
      // 009 and another starting at 009 is allowed.
      if (a.machine == b.machine && a.span.from < a.span.to && b.span.from < b.span.to &&
          a.span.from < b.span.to && b.span.from < a.span.to) {
        faults.push_back(cat(name_of(opA), " ", a.span.from, "-", a.span.to, " and ", name_of(opB),
                             " ", b.span.from, "-", b.span.to, " overlap on ",
                             quoted(asLoaded.machines[a.machine].name().str())));
      }
    }
  }

  // Quality is compared only when a reported value is given.
  if (reportedQuality) {
    const int32_t recomputed = recomputed_quality(afterRun, unfinished, linear);
    if (recomputed != *reportedQuality) {
      faults.push_back(cat("quality reported ", *reportedQuality, ", recomputed ", recomputed));
    }
  }
  return faults;
}

}  // namespace schedule_check
