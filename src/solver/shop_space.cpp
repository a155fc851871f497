#include "solver/shop_space.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

#include "shop/score.h"
#include "shop/time_range.h"

namespace solver {

using namespace Gecode;

namespace {

constexpr int kLastTime = shop::kLastTime;
// A choice is machine index * kChoiceStride + start, so that one decision fixes
// both; every start is below the stride.
constexpr int kChoiceStride = kLastTime + 1;
constexpr int kMaxParts = decltype(shop::ShopData::parts)::max;
// No part is later than the last time, so neither sum can pass these.
constexpr int kMaxLinearCost = kLastTime * kMaxParts;
constexpr int kMaxQuadraticCost = kLastTime * kLastTime * kMaxParts;

int choice_of(std::size_t machineIndex, int start) {
  return static_cast<int>(machineIndex) * kChoiceStride + start;
}

// (machine index, start, end, choice) for every usable start of the operation on each
// machine of its group at or after the machine's free time.
TupleSet calendar_tuples(const ModelShop& shop, Calendars& calendars,
                         const ModelOperation& operation) {
  TupleSet tuples(4);
  for (std::size_t k = 0; k < operation.machines.size(); ++k) {
    const int machine = operation.machines[k];
    const EndTable& ends = calendars.ends(machine, operation.duration);
    for (int start = shop.freeFrom[static_cast<std::size_t>(machine - 1)]; start <= kLastTime;
         ++start) {
      const int end = ends[static_cast<std::size_t>(start)];
      if (end >= 0) tuples.add({static_cast<int>(k), start, end, choice_of(k, start)});
    }
  }
  tuples.finalize();
  return tuples;
}

// The usable starts of an operation with one machine, when they form one
// range and each ends its full duration later; nothing otherwise.
std::optional<std::pair<int, int>> straight_range(const ModelShop& shop, Calendars& calendars,
                                                  const ModelOperation& operation) {
  if (operation.machines.size() != 1) return std::nullopt;
  const int machine = operation.machines[0];
  const EndTable& ends = calendars.ends(machine, operation.duration);
  int first = -1;
  int last = -1;
  for (int start = shop.freeFrom[static_cast<std::size_t>(machine - 1)]; start <= kLastTime;
       ++start) {
    const int end = ends[static_cast<std::size_t>(start)];
    if (end < 0) continue;
    if (end != start + operation.duration || (last >= 0 && start != last + 1)) return std::nullopt;
    if (first < 0) first = start;
    last = start;
  }
  if (first < 0) return std::nullopt;
  return std::make_pair(first, last);
}

// Units of work the machines can do together before each time 0..1000: a
// machine works a unit t when t lies in one of its intervals and at or after
// its free time.
std::vector<int> group_capacity(const ModelShop& shop, const std::vector<int>& machines) {
  std::vector<int> open(kLastTime + 1, 0);
  for (const int machine : machines) {
    std::vector<bool> own(kLastTime + 1, false);
    const int freeFrom = shop.freeFrom[static_cast<std::size_t>(machine - 1)];
    for (const Interval& interval : shop.intervals[static_cast<std::size_t>(machine - 1)]) {
      for (int t = std::max(interval.from, freeFrom); t < std::min(interval.to, kLastTime + 1); ++t)
        own[static_cast<std::size_t>(t)] = true;
    }
    for (int t = 0; t <= kLastTime; ++t)
      open[static_cast<std::size_t>(t)] += own[static_cast<std::size_t>(t)] ? 1 : 0;
  }
  std::vector<int> capacity(kLastTime + 2, 0);
  for (int t = 0; t <= kLastTime; ++t)
    capacity[static_cast<std::size_t>(t) + 1] =
        capacity[static_cast<std::size_t>(t)] + open[static_cast<std::size_t>(t)];
  return capacity;
}

// Per end time of operation `i`: the earliest its part can end, each later
// operation on whichever machine of its group ends it first from then on.
// Empty when that is always end + `tail` (no calendar or free time in the
// way), which the bound then takes without a table.
std::vector<int> rest_of_chain(const ModelShop& shop, Calendars& calendars, int i, int tail) {
  const FlatOperation& flat = shop.flat[static_cast<std::size_t>(i)];
  const ModelPart& part = shop.parts[static_cast<std::size_t>(flat.part)];
  if (flat.last) return {};
  // Per later operation: the earliest end from each ready time on.
  std::vector<std::vector<int>> earliest;
  for (std::size_t c = static_cast<std::size_t>(flat.position) + 1; c < part.chain.size(); ++c) {
    const ModelOperation& operation = part.chain[c];
    std::vector<int> from(kLastTime + 2, kLastTime + 1);
    for (const int machine : operation.machines) {
      const EndTable& ends = calendars.ends(machine, operation.duration);
      const int freeFrom = shop.freeFrom[static_cast<std::size_t>(machine - 1)];
      int least = kLastTime + 1;
      for (int t = kLastTime; t >= 0; --t) {
        const int end = ends[static_cast<std::size_t>(t)];
        if (t >= freeFrom && end >= 0) least = std::min(least, end);
        from[static_cast<std::size_t>(t)] = std::min(from[static_cast<std::size_t>(t)], least);
      }
    }
    earliest.push_back(std::move(from));
  }
  std::vector<int> finish(kLastTime + 1);
  bool plain = true;
  for (int end = 0; end <= kLastTime; ++end) {
    int ready = end;
    for (const std::vector<int>& from : earliest) {
      ready = ready > kLastTime ? ready + 1 : from[static_cast<std::size_t>(ready)];
    }
    // Past the horizon the walk stops counting; the plain sum still holds.
    finish[static_cast<std::size_t>(end)] = std::max(ready, end + tail);
    plain = plain && ready <= end + tail;
  }
  if (plain) return {};
  return finish;
}

}  // namespace

ShopSpace::ShopSpace(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap,
                     bool linearCriterion, Branching branching)
    : linear_(linearCriterion),
      machine_(*this, shop.operation_count()),
      slot_(*this, shop.operation_count()),
      start_(*this, shop.operation_count()),
      end_(*this, shop.operation_count()),
      held_(*this, shop.operation_count(), 0, kLastTime),
      choice_(*this, shop.operation_count()) {
  post_calendars(shop, calendars, cheap);
  post_chains(shop);
  post_machines(shop);
  post_cost(shop, calendars, cheap);
  post_branching(branching);
}

// Every operation: a machine of its group and a start from which that
// machine's calendar runs it, with the end the calendar gives. Starts and ends
// begin at what the part alone could reach.
void ShopSpace::post_calendars(const ModelShop& shop, Calendars& calendars,
                               const CheapBound& cheap) {
  // Operations sharing group and duration share one table.
  std::map<std::pair<std::vector<int>, int>, TupleSet> tables;
  auto choiceEnds = std::make_shared<std::vector<std::vector<int>>>();
  for (int i = 0; i < shop.operation_count(); ++i) {
    const FlatOperation& flat = shop.flat[static_cast<std::size_t>(i)];
    const ModelOperation& operation = shop.operation(i);
    const auto p = static_cast<std::size_t>(flat.part);
    const auto c = static_cast<std::size_t>(flat.position);
    machine_[i] = IntVar(*this, 0, static_cast<int>(operation.machines.size()) - 1);
    slot_[i] = IntVar(*this, IntSet(IntArgs(operation.machines)));
    element(*this, IntArgs(operation.machines), machine_[i], slot_[i]);
    start_[i] = IntVar(*this, cheap.earliestStart[p][c], kLastTime);
    end_[i] = IntVar(*this, cheap.earliestEnd[p][c], kLastTime);
    rel(*this, start_[i] + held_[i] == end_[i]);

    if (const auto range = straight_range(shop, calendars, operation)) {
      // One machine whose calendar runs it straight through from any usable
      // start: end = start + duration, without a table.
      dom(*this, start_[i], range->first, range->second);
      rel(*this, held_[i] == operation.duration);
      choice_[i] = start_[i];  // machine index 0
      const EndTable& own = calendars.ends(operation.machines[0], operation.duration);
      choiceEnds->emplace_back(own.begin(), own.end());
      continue;
    }
    const auto key = std::make_pair(operation.machines, operation.duration);
    auto table = tables.find(key);
    if (table == tables.end()) {
      table = tables.emplace(key, calendar_tuples(shop, calendars, operation)).first;
    }
    choice_[i] = IntVar(*this, 0, choice_of(operation.machines.size(), 0) - 1);
    extensional(*this, IntVarArgs{machine_[i], start_[i], end_[i], choice_[i]}, table->second);
    std::vector<int> ends(static_cast<std::size_t>(choice_of(operation.machines.size(), 0)), -1);
    for (std::size_t k = 0; k < operation.machines.size(); ++k) {
      const EndTable& own = calendars.ends(operation.machines[k], operation.duration);
      std::copy(own.begin(), own.end(), ends.begin() + choice_of(k, 0));
    }
    choiceEnds->push_back(std::move(ends));
  }
  choiceEnds_ = choiceEnds;
}

// A part's operations run one after the other.
void ShopSpace::post_chains(const ModelShop& shop) {
  for (int i = 1; i < shop.operation_count(); ++i) {
    if (shop.flat[static_cast<std::size_t>(i)].position > 0) rel(*this, start_[i] >= end_[i - 1]);
  }
}

// A machine runs one operation at a time, from its start to its end: one unary
// resource per machine over the operations that may use it, and an order flag
// for every two of them.
void ShopSpace::post_machines(const ModelShop& shop) {
  // Per machine slot: the operations that may use it, with the Boolean that
  // says they do.
  std::map<int, std::pair<std::vector<int>, BoolVarArgs>> onMachine;
  for (int i = 0; i < shop.operation_count(); ++i) {
    const ModelOperation& operation = shop.operation(i);
    BoolVarArgs uses(*this, static_cast<int>(operation.machines.size()), 0, 1);
    channel(*this, uses, machine_[i]);
    for (std::size_t k = 0; k < operation.machines.size(); ++k) {
      auto& entry = onMachine[operation.machines[k]];
      entry.first.push_back(i);
      entry.second << uses[static_cast<int>(k)];
    }
  }

  // Pairs grouped by machine: the order merit ties often, and then the pairs
  // of one machine are decided together. A flag is 1 when the first runs
  // before the second or they end up on different machines, 0 when the second
  // runs before the first on the same machine.
  auto pairs = std::make_shared<std::vector<std::pair<int, int>>>();
  std::set<std::pair<int, int>> seen;
  for (const auto& [machine, entry] : onMachine) {
    for (std::size_t a = 0; a < entry.first.size(); ++a) {
      for (std::size_t b = a + 1; b < entry.first.size(); ++b) {
        const auto pair = std::minmax(entry.first[a], entry.first[b]);
        if (seen.insert(pair).second) pairs->push_back(pair);
      }
    }
  }
  first_ = BoolVarArray(*this, static_cast<int>(pairs->size()), 0, 1);
  for (std::size_t k = 0; k < pairs->size(); ++k) {
    const auto [x, y] = (*pairs)[k];
    const BoolVar first = first_[static_cast<int>(k)];
    if (slot_[x].assigned() && slot_[y].assigned()) {
      // Both can only run on this one machine.
      rel(*this, end_[x], IRT_LQ, start_[y], Reify(first, RM_IMP));
    } else {
      BoolVar same(*this, 0, 1);
      rel(*this, slot_[x], IRT_EQ, slot_[y], same);
      rel(*this, first || same);  // different machines: flag 1
      rel(*this, end_[x], IRT_LQ, start_[y], Reify(expr(*this, first && same), RM_IMP));
    }
    rel(*this, end_[y], IRT_GR, start_[x], Reify(first, RM_PMI));  // flag 0: y before x
  }
  pairs_ = pairs;
  preferred_ = std::make_shared<std::vector<signed char>>(pairs->size(), -1);
  preferredMachine_ = std::make_shared<std::vector<int>>(shop.operation_count(), -1);
  auto machineSlots = std::make_shared<std::vector<std::vector<int>>>();
  for (int i = 0; i < shop.operation_count(); ++i)
    machineSlots->push_back(shop.operation(i).machines);
  machineSlots_ = machineSlots;

  for (auto& [machine, entry] : onMachine) {
    IntVarArgs s, h, e;
    for (const int op : entry.first) {
      s << start_[op];
      h << held_[op];
      e << end_[op];
    }
    unary(*this, s, h, e, entry.second);
  }
}

// The run's score: per part the lateness of its last operation against its
// due time, summed or squared and summed.
void ShopSpace::post_cost(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap) {
  IntVarArgs lateness;
  for (int i = 0; i < shop.operation_count(); ++i) {
    const FlatOperation& flat = shop.flat[static_cast<std::size_t>(i)];
    if (!flat.last) continue;
    IntVar late(*this, 0, kLastTime);
    const int due = shop.parts[static_cast<std::size_t>(flat.part)].due;
    max(*this, expr(*this, end_[i] - due), IntVar(*this, 0, 0), late);
    lateness << late;
  }
  late_ = IntVarArray(*this, lateness);

  // The machines' bound: one resource per group of machines (a group is
  // the machines an operation may use), its capacity from the calendars.
  auto layout = std::make_shared<MachineBoundLayout>();
  layout->linear = linear_;
  std::map<std::vector<int>, std::size_t> resourceOf;
  for (int i = 0; i < shop.operation_count(); ++i) {
    const std::vector<int>& machines = shop.operation(i).machines;
    if (machines.empty() || resourceOf.count(machines) > 0) continue;
    resourceOf.emplace(machines, layout->machines.size());
    layout->machines.emplace_back();
    layout->capacity.push_back(group_capacity(shop, machines));
  }
  IntVarArgs starts, ends, lastEnds;
  std::vector<int> tails;
  int part = -1;
  for (int i = shop.operation_count() - 1; i >= 0; --i) {
    const FlatOperation& flat = shop.flat[static_cast<std::size_t>(i)];
    const ModelOperation& operation = shop.operation(i);
    if (flat.last) {
      ++part;
      tails.assign(1, 0);
      layout->due.insert(layout->due.begin(), shop.parts[static_cast<std::size_t>(flat.part)].due);
      lastEnds << end_[i];
    } else {
      tails.push_back(tails.back() + shop.operation(i + 1).duration);
    }
    if (operation.machines.empty()) continue;
    auto& jobs = layout->machines[resourceOf.at(operation.machines)];
    // Walking backwards: the part's last operation on this resource comes first.
    const bool seen =
        std::any_of(jobs.begin(), jobs.end(),
                    [&](const MachineBoundLayout::Job& job) { return job.part == part; });
    if (seen) continue;
    jobs.push_back({starts.size(), part, operation.duration, tails.back()});
    layout->finish.push_back(rest_of_chain(shop, calendars, i, tails.back()));
    starts << start_[i];
    ends << end_[i];
  }
  // Parts were numbered from the last; number them in part order as the last
  // ends are.
  IntVarArgs lastInOrder;
  for (int k = lastEnds.size() - 1; k >= 0; --k) lastInOrder << lastEnds[k];
  for (auto& jobs : layout->machines) {
    for (MachineBoundLayout::Job& job : jobs) job.part = part - job.part;
  }
  machineBound_ = layout;
  if (linear_) {
    cost_ = IntVar(*this, static_cast<int>(cheap.linear), kMaxLinearCost);
    linear(*this, late_, IRT_EQ, cost_);
  } else {
    cost_ = IntVar(*this, static_cast<int>(cheap.quadratic), kMaxQuadraticCost);
    IntVarArgs squares;
    for (const IntVar& late : late_) squares << expr(*this, sqr(late));
    linear(*this, squares, IRT_EQ, cost_);
  }
  machine_bound(*this, starts, ends, lastInOrder, cost_, machineBound_.get());
}

void ShopSpace::post_branching(Branching branching) {
  auto orderedPairs = std::make_shared<std::vector<int>>();
  BoolVarArgs orders;
  // The order of every two operations that can only run on the same machine:
  // deciding orders settles a job shop in far fewer choices than deciding
  // start times one unit at a time.
  for (std::size_t k = 0; k < pairs_->size(); ++k) {
    const auto [x, y] = (*pairs_)[k];
    if (slot_[x].assigned() && slot_[y].assigned()) {
      orderedPairs->push_back(static_cast<int>(k));
      orders << first_[static_cast<int>(k)];
    }
  }
  if (branching == Branching::kLatenessMachines) {
    // Then the machines, and then the orders of every pair: with the
    // machines fixed the shop is a job shop again. Both order branchers read
    // their pairs through `orderedPairs_`, the first one its front.
    BoolVarArgs all = orders;
    for (std::size_t k = 0; k < pairs_->size(); ++k) {
      const auto [x, y] = (*pairs_)[k];
      if (slot_[x].assigned() && slot_[y].assigned()) continue;
      orderedPairs->push_back(static_cast<int>(k));
      all << first_[static_cast<int>(k)];
    }
    orderedPairs_ = orderedPairs;
    branch(*this, orders, BOOL_VAR_MERIT_MIN(&ShopSpace::order_merit),
           BOOL_VAL(&ShopSpace::order_value));
    branch(*this, machine_, INT_VAR_MERIT_MIN(&ShopSpace::lateness_merit),
           INT_VAL(&ShopSpace::machine_value));
    orders = all;
  }
  orderedPairs_ = orderedPairs;
  branch(*this, orders, BOOL_VAR_MERIT_MIN(&ShopSpace::order_merit),
         BOOL_VAL(&ShopSpace::order_value));
  // Then machine and start of each operation: first the one whose choices
  // took part in the most recent failures (conflict history, which the
  // restarts keep), at the choice that ends it first.
  branch(*this, choice_, INT_VAR_CHB_SIZE_MAX(), INT_VAL(&ShopSpace::choice_value));
  // Orders left open by operations of no duration.
  branch(*this, first_, BOOL_VAR_NONE(), BOOL_VAL_MAX());
}

ShopSpace::ShopSpace(ShopSpace& other)
    : Space(other),
      linear_(other.linear_),
      machineBound_(other.machineBound_),
      preferred_(other.preferred_),
      preferredMachine_(other.preferredMachine_),
      guided_(other.guided_),
      pairs_(other.pairs_),
      machineSlots_(other.machineSlots_),
      orderedPairs_(other.orderedPairs_),
      choiceEnds_(other.choiceEnds_) {
  first_.update(*this, other.first_);
  machine_.update(*this, other.machine_);
  slot_.update(*this, other.slot_);
  start_.update(*this, other.start_);
  end_.update(*this, other.end_);
  held_.update(*this, other.held_);
  choice_.update(*this, other.choice_);
  late_.update(*this, other.late_);
  cost_.update(*this, other.cost_);
}

std::pair<int, int> ShopSpace::ordered_pair(int i) const {
  return (*pairs_)[static_cast<std::size_t>((*orderedPairs_)[static_cast<std::size_t>(i)])];
}

// Room left for each order of a pair: the latest start of the one after less
// the earliest end of the one before.
std::pair<int, int> ShopSpace::order_room(int x, int y) const {
  return {start_[y].max() - end_[x].min(), start_[x].max() - end_[y].min()};
}

// The undecided pair one of whose orders is tightest: its decision fails
// soonest when wrong. The latest starts come from the dues through the bound
// on the cost, so the pairs that decide lateness come first.
double ShopSpace::order_merit(const Space& home, BoolVar, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const auto [x, y] = space.ordered_pair(i);
  const auto [xy, yx] = space.order_room(x, y);
  return std::min(xy, yx);
}

// The order of the best schedule so far when the space follows it; else the
// order that leaves more room.
int ShopSpace::order_value(const Space& home, BoolVar, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const signed char preferred = (*space.preferred_)[static_cast<std::size_t>(
      (*space.orderedPairs_)[static_cast<std::size_t>(i)])];
  if (space.guided_ && preferred >= 0) return preferred;
  const auto [x, y] = space.ordered_pair(i);
  const auto [xy, yx] = space.order_room(x, y);
  return xy >= yx ? 1 : 0;
}

// The undecided operation with the least room between its earliest and
// latest start; ties: the one that can start first.
double ShopSpace::lateness_merit(const Space& home, IntVar, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const IntVar& start = space.start_[i];
  return (static_cast<double>(start.max()) - start.min()) * (kLastTime + 1) + start.min();
}

// The machine of the best schedule so far when the space follows it; else
// the one that can end the operation first.
int ShopSpace::machine_value(const Space& home, IntVar x, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const int preferred = (*space.preferredMachine_)[static_cast<std::size_t>(i)];
  if (space.guided_ && preferred >= 0 && x.in(preferred)) return preferred;
  return choice_value(home, space.choice_[i], i) / kChoiceStride;
}

// Machine and start that end the operation first (ties: the earlier start).
int ShopSpace::choice_value(const Space& home, IntVar x, int i) {
  const auto& ends =
      (*static_cast<const ShopSpace&>(home).choiceEnds_)[static_cast<std::size_t>(i)];
  int best = x.min();
  for (IntVarValues v(x); v(); ++v) {
    const int end = ends[static_cast<std::size_t>(v.val())];
    const int bestEnd = ends[static_cast<std::size_t>(best)];
    if (end < bestEnd || (end == bestEnd && v.val() % kChoiceStride < best % kChoiceStride)) {
      best = v.val();
    }
  }
  return best;
}

void ShopSpace::constrain(const Space& best) {
  const auto& better = static_cast<const ShopSpace&>(best);
  if (linear_) {
    rel(*this, cost_, IRT_LE, better.cost_.val());
  } else {
    const int64_t root = shop::truncated_root(better.cost_.val());
    rel(*this, cost_, IRT_LE, static_cast<int>(root * root));
  }
}

int32_t ShopSpace::quality() const {
  return linear_ ? cost_.val() : shop::truncated_root(cost_.val());
}

int32_t ShopSpace::quality_bound() const {
  return linear_ ? cost_.min() : shop::truncated_root(cost_.min());
}

std::vector<OperationTime> ShopSpace::times(const ModelShop& shop) const {
  std::vector<OperationTime> out;
  for (int i = 0; i < shop.operation_count(); ++i) {
    out.push_back({slot_[i].val(), start_[i].val(), end_[i].val()});
  }
  return out;
}

void ShopSpace::post_schedule(const std::vector<OperationTime>& schedule) {
  for (int i = 0; i < slot_.size(); ++i) {
    const OperationTime& time = schedule[static_cast<std::size_t>(i)];
    rel(*this, slot_[i], IRT_EQ, time.machine);
    rel(*this, start_[i], IRT_EQ, time.start);
  }
}

namespace {

// In `schedule`, x runs before y (on one machine they never overlap).
bool runs_before(const std::vector<OperationTime>& schedule, int x, int y) {
  const OperationTime& a = schedule[static_cast<std::size_t>(x)];
  const OperationTime& b = schedule[static_cast<std::size_t>(y)];
  return a.end <= b.start && (a.start < b.start || a.end < b.end || x < y);
}

}  // namespace

void ShopSpace::post_neighbourhood(const std::vector<OperationTime>& schedule,
                                   const std::vector<bool>& relaxed) {
  for (int i = 0; i < slot_.size(); ++i) {
    if (!relaxed[static_cast<std::size_t>(i)]) {
      rel(*this, slot_[i], IRT_EQ, schedule[static_cast<std::size_t>(i)].machine);
    }
  }
  for (std::size_t k = 0; k < pairs_->size(); ++k) {
    const auto [x, y] = (*pairs_)[k];
    if (relaxed[static_cast<std::size_t>(x)] || relaxed[static_cast<std::size_t>(y)]) continue;
    const bool sameMachine = schedule[static_cast<std::size_t>(x)].machine ==
                             schedule[static_cast<std::size_t>(y)].machine;
    rel(*this, first_[static_cast<int>(k)], IRT_EQ,
        !sameMachine || runs_before(schedule, x, y) ? 1 : 0);
  }
}

void ShopSpace::follow(const std::vector<OperationTime>& schedule) {
  for (int i = 0; i < machine_.size(); ++i) {
    const OperationTime& time = schedule[static_cast<std::size_t>(i)];
    const auto& machines = (*machineSlots_)[static_cast<std::size_t>(i)];
    const auto at = std::find(machines.begin(), machines.end(), time.machine);
    (*preferredMachine_)[static_cast<std::size_t>(i)] =
        at == machines.end() ? -1 : static_cast<int>(at - machines.begin());
  }
  for (std::size_t k = 0; k < pairs_->size(); ++k) {
    const auto [x, y] = (*pairs_)[k];
    (*preferred_)[k] = runs_before(schedule, x, y) ? 1 : 0;
  }
}

void ShopSpace::post_better_than(int32_t quality) {
  if (linear_) {
    rel(*this, cost_, IRT_LE, quality);
  } else {
    rel(*this, cost_, IRT_LE, quality * quality);  // a smaller truncated root
  }
}

void ShopSpace::post_cost_at_most(int cost) { rel(*this, cost_, IRT_LQ, cost); }

}  // namespace solver
