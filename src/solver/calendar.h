#pragma once
// What a machine's calendar does to an operation that starts at a given time:
// the same walk over the capacity intervals as the engine's placement (first
// interval in slot order whose `to` lies beyond the machine's free time, cut at
// `to`, the rest carried on), worked out on numbers.
//
// A start is usable only when a placement asked to begin there really begins
// there, and when the walk stays sane: every segment begins at or after the
// end of the one before. Overlapping intervals, or one whose `from` lies past
// its `to`, can send the engine back in time, and no schedule can stand on
// such a segment; for calendars of non-overlapping intervals this excludes
// nothing. Intervals keep the engine's slot order: one listed after an
// interval that ends later is reached only as the engine reaches it.

#include <array>
#include <memory>
#include <vector>

#include "shop/records.h"
#include "shop/time_range.h"
#include "solver/shop_model.h"

namespace solver {

struct Placement {
  bool usable = false;
  int end = 0;  // end of the last segment
};

// The operation of `duration` starting at `start` on a machine with these
// intervals (slot order).
Placement place_at(const std::vector<Interval>& intervals, int duration, int start);

// End for every start time 0..999 of one machine and duration; -1 where the
// start is not usable.
inline constexpr int kTimes = shop::kLastTime + 1;
using EndTable = std::array<int, kTimes>;
EndTable end_table(const std::vector<Interval>& intervals, int duration);

// end_table per (machine slot, duration), computed on first use.
class Calendars {
 public:
  explicit Calendars(const ModelShop& shop) : shop_(shop) {}
  const EndTable& ends(int machineSlot, int duration);

 private:
  static constexpr int kDurations = 100;  // two digits
  static constexpr int kMachines = decltype(shop::ShopData::machines)::max;

  const ModelShop& shop_;
  std::vector<std::unique_ptr<EndTable>> tables_ =
      std::vector<std::unique_ptr<EndTable>>(kMachines * kDurations);
};

}  // namespace solver
