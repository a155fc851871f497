#include "solver/shop_space.h"

#include <map>
#include <utility>

namespace solver {

using namespace Gecode;

namespace {

int operation_count(const ModelShop& shop) {
  int n = 0;
  for (const ModelPart& part : shop.parts) n += static_cast<int>(part.chain.size());
  return n;
}

// (machine index, start, end) for every usable start of the operation on each
// machine of its group at or after the machine's free time.
TupleSet calendar_tuples(const ModelShop& shop, Calendars& calendars,
                         const ModelOperation& operation) {
  TupleSet tuples(3);
  for (std::size_t k = 0; k < operation.machines.size(); ++k) {
    const int machine = operation.machines[k];
    const EndTable& ends = calendars.ends(machine, operation.duration);
    for (int start = shop.freeFrom[static_cast<std::size_t>(machine - 1)]; start < 1000; ++start) {
      const int end = ends[static_cast<std::size_t>(start)];
      if (end >= 0) tuples.add({static_cast<int>(k), start, end});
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
      end_(*this, operation_count(shop)) {
  const int n = operation_count(shop);
  IntVarArray held(*this, n, 0, 999);
  // Operations sharing group and duration share one table.
  std::map<std::pair<std::vector<int>, int>, TupleSet> tables;
  // Per machine slot: the operations that may use it, with the Boolean that
  // says they do.
  std::map<int, std::pair<std::vector<int>, BoolVarArgs>> onMachine;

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
      extensional(*this, IntVarArgs{machine_[i], start_[i], end_[i]}, table->second);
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

  // Earliest start first, at its earliest time: left-justified schedules
  // come first, which finds good ones early.
  branch(*this, start_, INT_VAR_MIN_MIN(), INT_VAL_MIN());
  branch(*this, machine_, INT_VAR_SIZE_MIN(), INT_VAL_MIN());
}

ShopSpace::ShopSpace(ShopSpace& other) : Space(other), linear_(other.linear_) {
  machine_.update(*this, other.machine_);
  start_.update(*this, other.start_);
  end_.update(*this, other.end_);
  cost_.update(*this, other.cost_);
}

void ShopSpace::constrain(const Space& best) {
  const auto& better = static_cast<const ShopSpace&>(best);
  if (linear_) {
    rel(*this, cost_, IRT_LE, better.cost_.val());
  } else {
    const int64_t root = root_of(better.cost_.val());
    rel(*this, cost_, IRT_LE, static_cast<int>(root * root));
  }
}

int32_t ShopSpace::quality() const {
  return linear_ ? cost_.val() : root_of(cost_.val());
}

int32_t ShopSpace::quality_bound() const {
  return linear_ ? cost_.min() : root_of(cost_.min());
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
