#include "solver/shop_space.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "shop/score.h"

namespace solver {

using namespace Gecode;

namespace {

int operation_count(const ModelShop& shop) {
  int n = 0;
  for (const ModelPart& part : shop.parts) n += static_cast<int>(part.chain.size());
  return n;
}

// Machine index and start in one number, so that one decision fixes both.
int choice_of(std::size_t machineIndex, int start) {
  return static_cast<int>(machineIndex) * 1000 + start;
}

// (machine index, start, end, choice) for every usable start of the operation on each
// machine of its group at or after the machine's free time.
TupleSet calendar_tuples(const ModelShop& shop, Calendars& calendars,
                         const ModelOperation& operation) {
  TupleSet tuples(4);
  for (std::size_t k = 0; k < operation.machines.size(); ++k) {
    const int machine = operation.machines[k];
    const EndTable& ends = calendars.ends(machine, operation.duration);
    for (int start = shop.freeFrom[static_cast<std::size_t>(machine - 1)]; start < 1000; ++start) {
      const int end = ends[static_cast<std::size_t>(start)];
      if (end >= 0) tuples.add({static_cast<int>(k), start, end, choice_of(k, start)});
    }
  }
  tuples.finalize();
  return tuples;
}

}  // namespace

ShopSpace::ShopSpace(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap,
                     bool linearCriterion)
    : linear_(linearCriterion),
      machine_(*this, operation_count(shop)),
      start_(*this, operation_count(shop)),
      choice_(*this, operation_count(shop)),
      end_(*this, operation_count(shop)) {
  const int n = operation_count(shop);
  IntVarArray held(*this, n, 0, 999);
  // Operations sharing group and duration share one table.
  std::map<std::pair<std::vector<int>, int>, TupleSet> tables;
  // Per machine slot: the operations that may use it, with the Boolean that
  // says they do.
  std::map<int, std::pair<std::vector<int>, BoolVarArgs>> onMachine;

  auto choiceEnds = std::make_shared<std::vector<std::vector<int>>>();
  IntVarArgs lateness;
  int i = 0;
  for (std::size_t p = 0; p < shop.parts.size(); ++p) {
    const ModelPart& part = shop.parts[p];
    for (std::size_t c = 0; c < part.chain.size(); ++c, ++i) {
      const ModelOperation& operation = part.chain[c];
      machine_[i] = IntVar(*this, 0, static_cast<int>(operation.machines.size()) - 1);
      start_[i] = IntVar(*this, cheap.earliestStart[p][c], 999);
      end_[i] = IntVar(*this, cheap.earliestEnd[p][c], 999);
      const auto key = std::make_pair(operation.machines, operation.duration);
      auto table = tables.find(key);
      if (table == tables.end()) {
        table = tables.emplace(key, calendar_tuples(shop, calendars, operation)).first;
      }
      choice_[i] = IntVar(*this, 0, choice_of(operation.machines.size(), 0) - 1);
      extensional(*this, IntVarArgs{machine_[i], start_[i], end_[i], choice_[i]}, table->second);
      std::vector<int> ends(static_cast<std::size_t>(choice_of(operation.machines.size(), 0)), -1);
      for (std::size_t k = 0; k < operation.machines.size(); ++k) {
        const EndTable& table = calendars.ends(operation.machines[k], operation.duration);
        std::copy(table.begin(), table.end(), ends.begin() + choice_of(k, 0));
      }
      choiceEnds->push_back(std::move(ends));
      rel(*this, start_[i] + held[i] == end_[i]);
      if (c > 0) rel(*this, start_[i] >= end_[i - 1]);

      BoolVarArgs uses(*this, static_cast<int>(operation.machines.size()), 0, 1);
      channel(*this, uses, machine_[i]);
      for (std::size_t k = 0; k < operation.machines.size(); ++k) {
        auto& entry = onMachine[operation.machines[k]];
        entry.first.push_back(i);
        entry.second << uses[static_cast<int>(k)];
      }
    }
    if (!part.chain.empty()) {
      IntVar late(*this, 0, 999);
      max(*this, expr(*this, end_[i - 1] - part.due), IntVar(*this, 0, 0), late);
      lateness << late;
    }
  }

  // An order flag for every two operations that may share a machine: 1 when
  // the first runs before the second or they end up on different machines,
  // 0 when the second runs before the first on the same machine.
  IntVarArgs slot;
  i = 0;
  for (const ModelPart& part : shop.parts) {
    for (const ModelOperation& operation : part.chain) {
      IntVar s(*this, IntSet(IntArgs(operation.machines)));
      element(*this, IntArgs(operation.machines), machine_[i], s);
      slot << s;
      ++i;
    }
  }
  // Pairs grouped by machine: the order merit ties often, and then the
  // pairs of one machine are decided together.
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
    if (slot[x].assigned() && slot[y].assigned()) {
      // Both can only run on this one machine.
      rel(*this, end_[x], IRT_LQ, start_[y], Reify(first, RM_IMP));
    } else {
      BoolVar same(*this, 0, 1);
      rel(*this, slot[x], IRT_EQ, slot[y], same);
      rel(*this, first || same);  // different machines: flag 1
      rel(*this, end_[x], IRT_LQ, start_[y], Reify(expr(*this, first && same), RM_IMP));
    }
    rel(*this, end_[y], IRT_GR, start_[x], Reify(first, RM_PMI));  // flag 0: y before x
  }
  pairs_ = pairs;
  choiceEnds_ = choiceEnds;

  for (auto& [machine, entry] : onMachine) {
    IntVarArgs s, h, e;
    for (const int op : entry.first) {
      s << start_[op];
      h << held[op];
      e << end_[op];
    }
    unary(*this, s, h, e, entry.second);
  }

  if (linear_) {
    cost_ = IntVar(*this, static_cast<int>(cheap.linear), 999 * 10);
    linear(*this, lateness, IRT_EQ, cost_);
  } else {
    cost_ = IntVar(*this, static_cast<int>(cheap.quadratic), 999 * 999 * 10);
    IntVarArgs squares;
    for (const IntVar& late : lateness) squares << expr(*this, sqr(late));
    linear(*this, squares, IRT_EQ, cost_);
  }

  // Search order. First the order of every two operations that can only
  // run on the same machine: deciding orders settles a job shop in far fewer
  // choices than deciding start times one unit at a time.
  auto orderedPairs = std::make_shared<std::vector<int>>();
  BoolVarArgs orders;
  for (std::size_t k = 0; k < pairs->size(); ++k) {
    const auto [x, y] = (*pairs)[k];
    if (slot[x].assigned() && slot[y].assigned()) {
      orderedPairs->push_back(static_cast<int>(k));
      orders << first_[static_cast<int>(k)];
    }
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
      pairs_(other.pairs_),
      orderedPairs_(other.orderedPairs_),
      choiceEnds_(other.choiceEnds_) {
  first_.update(*this, other.first_);
  choice_.update(*this, other.choice_);
  machine_.update(*this, other.machine_);
  start_.update(*this, other.start_);
  end_.update(*this, other.end_);
  cost_.update(*this, other.cost_);
}

std::pair<int, int> ShopSpace::ordered_pair(int i) const {
  return (*pairs_)[static_cast<std::size_t>((*orderedPairs_)[static_cast<std::size_t>(i)])];
}

// The undecided pair whose earlier operation can start first.
double ShopSpace::order_merit(const Space& home, BoolVar, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const auto [x, y] = space.ordered_pair(i);
  return std::min(space.start_[x].min(), space.start_[y].min());
}

// The operation that can start first goes first (ties: the one that can end
// first).
int ShopSpace::order_value(const Space& home, BoolVar, int i) {
  const auto& space = static_cast<const ShopSpace&>(home);
  const auto [x, y] = space.ordered_pair(i);
  const int sx = space.start_[x].min();
  const int sy = space.start_[y].min();
  if (sx != sy) return sx < sy ? 1 : 0;
  return space.end_[x].min() <= space.end_[y].min() ? 1 : 0;
}

// Machine and start that end the operation first (ties: the earlier start).
int ShopSpace::choice_value(const Space& home, IntVar x, int i) {
  const auto& ends =
      (*static_cast<const ShopSpace&>(home).choiceEnds_)[static_cast<std::size_t>(i)];
  int best = x.min();
  for (IntVarValues v(x); v(); ++v) {
    const int end = ends[static_cast<std::size_t>(v.val())];
    const int bestEnd = ends[static_cast<std::size_t>(best)];
    if (end < bestEnd || (end == bestEnd && v.val() % 1000 < best % 1000)) best = v.val();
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
  int i = 0;
  for (const ModelPart& part : shop.parts) {
    for (const ModelOperation& operation : part.chain) {
      out.push_back({operation.machines[static_cast<std::size_t>(machine_[i].val())],
                     start_[i].val(), end_[i].val()});
      ++i;
    }
  }
  return out;
}

}  // namespace solver
