#include "solver/calendar.h"

#include <algorithm>

namespace solver {
namespace {

// The placement's search: the first interval, in slot order, whose `to` lies
// strictly beyond `freeFrom`.
const Interval* next_interval(const std::vector<Interval>& intervals, int freeFrom) {
  for (const Interval& interval : intervals) {
    if (freeFrom < interval.to) return &interval;
  }
  return nullptr;
}

}  // namespace

Placement place_at(const std::vector<Interval>& intervals, int duration, int start) {
  Placement placement;
  const Interval* interval = next_interval(intervals, start);
  // A placement asked to begin at `start` would begin later, or not at all.
  if (interval == nullptr || interval->from > start) return placement;

  int end = start + duration;
  for (;;) {
    // Cut at `to`; since `to` has three digits, no end past 999 survives.
    const int remaining = end > interval->to ? end - interval->to : 0;
    if (remaining == 0) break;
    const int freeFrom = interval->to;
    interval = next_interval(intervals, freeFrom);
    if (interval == nullptr) return placement;  // a run would give up on the rest
    if (interval->from < freeFrom || interval->from > interval->to) {
      return placement;  // the engine would go back in time
    }
    end = interval->from + remaining;
  }
  placement.usable = true;
  placement.end = end;
  return placement;
}

EndTable end_table(const std::vector<Interval>& intervals, int duration) {
  EndTable table{};
  for (int start = 0; start < kTimes; ++start) {
    const Placement placement = place_at(intervals, duration, start);
    table[static_cast<std::size_t>(start)] = placement.usable ? placement.end : -1;
  }
  return table;
}

const EndTable& Calendars::ends(int machineSlot, int duration) {
  auto& table = tables_[static_cast<std::size_t>((machineSlot - 1) * kDurations + duration)];
  if (!table) {
    table = std::make_unique<EndTable>(
        end_table(shop_.intervals[static_cast<std::size_t>(machineSlot - 1)], duration));
  }
  return *table;
}

}  // namespace solver
