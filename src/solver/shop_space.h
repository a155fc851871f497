#pragma once
// The constraint model of one shop as a Gecode space. For every operation: the
// machine it runs on (index into its group), its start, its end and the time
// it holds the machine; the start and machine fix the end through the
// machine's calendar. Parts run their chains in order, machines run one
// operation at a time, and the cost is the sum of the parts' lateness or the
// sum of its squares.

#include <gecode/int.hh>
#include <gecode/minimodel.hh>

#include <cstdint>
#include <vector>

#include "solver/calendar.h"
#include "solver/cheap_bound.h"
#include "solver/shop_model.h"
#include "solver/solver.h"

namespace solver {

class ShopSpace : public Gecode::Space {
 public:
  ShopSpace(const ModelShop& shop, Calendars& calendars, const CheapBound& cheap,
            bool linearCriterion);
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
  // Machine slot, start and end of every operation, indexed like the model's
  // operations (parts in order, each chain in order).
  std::vector<OperationTime> times(const ModelShop& shop) const;

 private:
  bool linear_;
  Gecode::IntVarArray machine_;  // index into the operation's machine list
  Gecode::IntVarArray start_;
  Gecode::IntVarArray end_;
  Gecode::IntVar cost_;
};

}  // namespace solver
