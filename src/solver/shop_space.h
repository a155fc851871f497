#pragma once
// The constraint model of one shop as a Gecode space. For every operation: the
// machine it runs on (index into its group), its start, its end and the time
// it holds the machine; the start and machine fix the end through the
// machine's calendar. Parts run their chains in order, machines run one
// operation at a time, and the cost is the sum of the parts' lateness or the
// sum of its squares. Every per-operation array is indexed in the model's flat
// order (ModelShop::flat).

#include <cstdint>
#include <gecode/int.hh>
#include <gecode/minimodel.hh>
#include <memory>
#include <utility>
#include <vector>

#include "solver/calendar.h"
#include "solver/cheap_bound.h"
#include "solver/machine_bound.h"
#include "solver/shop_model.h"
#include "solver/solver.h"

namespace solver {

// How the search of a space decides a schedule.
enum class Branching {
  // Orders of operations with one machine, then machine and start together
  // (the complete search proves small flexible shops soonest that way).
  kOrdersFirst,
  // Orders of operations with one machine, then the machine of the operation
  // with the least room before its latest start (the latest starts come from
  // the dues through the bound on the cost, so the machines that decide
  // lateness are chosen first), then orders.
  kLatenessMachines,
};

class ShopSpace : public Gecode::Space {
 public:
  ShopSpace(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap,
            bool linearCriterion, Branching branching = Branching::kOrdersFirst);
  ShopSpace(ShopSpace& other);

  Gecode::Space* copy() override { return new ShopSpace(*this); }
  // Branch and bound: the next schedule must score strictly better under the
  // run's scoring (for quadratic: a smaller truncated root, not just a smaller
  // sum of squares).
  void constrain(const Gecode::Space& best) override;

  const Gecode::IntVar& cost() const { return cost_; }
  // The score of an assigned space.
  int32_t quality() const;
  // The score no schedule below this node can beat.
  int32_t quality_bound() const;
  // Machine slot, start and end of every operation, in flat order.
  std::vector<OperationTime> times(const ModelShop& shop) const;

  // Search from outside. Schedules are in flat order.
  // Every operation on the machine and at the start of `schedule`.
  void post_schedule(const std::vector<OperationTime>& schedule);
  // Every operation not `relaxed` keeps its machine and its order on that
  // machine against the others not relaxed, as in `schedule`.
  void post_neighbourhood(const std::vector<OperationTime>& schedule,
                          const std::vector<bool>& relaxed);
  // Only schedules that score better than `quality`.
  void post_better_than(int32_t quality);
  // Only schedules whose cost (sum, or sum of squares) is at most `cost`.
  void post_cost_at_most(int cost);
  // The search tries each undecided order first as `schedule` has it; shared
  // by every copy of this space.
  void follow(const std::vector<OperationTime>& schedule);
  // Whether this space and its copies try the followed orders first.
  void set_guided(bool guided) { guided_ = guided; }

 private:
  // The constructor's steps, in this order.
  void post_calendars(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap);
  void post_chains(const ModelShop& shop);
  void post_machines(const ModelShop& shop);
  void post_cost(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap);
  void post_branching(Branching branching);

  // Ordering pairs of operations that can only run on the same machine.
  static double order_merit(const Gecode::Space& home, Gecode::BoolVar x, int i);
  static int order_value(const Gecode::Space& home, Gecode::BoolVar x, int i);
  std::pair<int, int> ordered_pair(int i) const;
  std::pair<int, int> order_room(int x, int y) const;
  // Choosing the machine of an operation of a group.
  static double lateness_merit(const Gecode::Space& home, Gecode::IntVar x, int i);
  static int machine_value(const Gecode::Space& home, Gecode::IntVar x, int i);
  // Placing one operation: machine and start at once.
  static int choice_value(const Gecode::Space& home, Gecode::IntVar x, int i);

  bool linear_;
  std::shared_ptr<const MachineBoundLayout> machineBound_;
  // Per pair: the order the search tries first (1, 0, or -1: its own choice).
  std::shared_ptr<std::vector<signed char>> preferred_;
  // Per operation: the machine index the search tries first, -1: its own.
  std::shared_ptr<std::vector<int>> preferredMachine_;
  bool guided_ = true;
  // Every two operations that may share a machine, as flat indices.
  std::shared_ptr<const std::vector<std::pair<int, int>>> pairs_;
  std::shared_ptr<const std::vector<std::vector<int>>> machineSlots_;  // per operation
  std::shared_ptr<const std::vector<int>> orderedPairs_;               // the pairs branched on
  // Per pair of `pairs_`: its first operation runs before the second. The
  // machine constraint (`unary`) alone already keeps the operations of a
  // machine apart; the flags exist so that the search can decide orders
  // rather than start times, and they propagate both ways with the times.
  Gecode::BoolVarArray first_;
  Gecode::IntVarArray machine_;  // index into the operation's machine list
  Gecode::IntVarArray slot_;     // machine slot, from machine_
  Gecode::IntVarArray start_;
  Gecode::IntVarArray end_;
  Gecode::IntVarArray held_;                                         // end - start
  Gecode::IntVarArray choice_;                                       // see choice_of
  std::shared_ptr<const std::vector<std::vector<int>>> choiceEnds_;  // end by choice, per operation
  Gecode::IntVarArray late_;  // lateness of every part that has operations, in part order
  Gecode::IntVar cost_;
};

}  // namespace solver
