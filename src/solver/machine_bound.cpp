#include "solver/machine_bound.h"

#include <algorithm>
#include <array>

namespace solver {
namespace {

using namespace Gecode;

int64_t penalty(int lateness, bool linear) {
  if (lateness <= 0) return 0;
  return linear ? lateness : static_cast<int64_t>(lateness) * lateness;
}

// Earliest completion of the k-th job, k = 1..n, under preemptive shortest
// remaining time first: no schedule, preemptive or not, completes k jobs
// earlier. Sorted ascending.
void srpt_completions(std::vector<std::pair<int, int>>& jobs, std::vector<int>& out) {
  // jobs: (release, duration)
  std::sort(jobs.begin(), jobs.end());
  out.clear();
  std::vector<int> remaining;  // of released, unfinished jobs
  std::size_t next = 0;
  int64_t now = jobs.empty() ? 0 : jobs.front().first;
  while (out.size() < jobs.size()) {
    if (remaining.empty() && next < jobs.size()) now = std::max<int64_t>(now, jobs[next].first);
    while (next < jobs.size() && jobs[next].first <= now) remaining.push_back(jobs[next++].second);
    auto shortest = std::min_element(remaining.begin(), remaining.end());
    const int64_t nextRelease = next < jobs.size() ? jobs[next].first : INT64_MAX;
    if (now + *shortest <= nextRelease) {
      now += *shortest;
      out.push_back(static_cast<int>(now));
      remaining.erase(shortest);
    } else {
      *shortest -= static_cast<int>(nextRelease - now);
      now = nextRelease;
    }
  }
}

}  // namespace

int64_t machine_bound_value(const MachineBoundLayout& layout, const std::vector<int>& startMin,
                            const std::vector<int>& endMin, const std::vector<int>& lastEndMin) {
  std::vector<int64_t> alone(layout.due.size());
  int64_t aloneSum = 0;
  for (std::size_t p = 0; p < layout.due.size(); ++p) {
    alone[p] = penalty(lastEndMin[p] - layout.due[p], layout.linear);
    aloneSum += alone[p];
  }
  int64_t best = aloneSum;
  std::vector<std::pair<int, int>> jobs;
  std::vector<int> completions;
  std::vector<int> ends;
  std::vector<int> dues;
  for (const auto& machine : layout.machines) {
    if (machine.empty()) continue;
    jobs.clear();
    ends.clear();
    dues.clear();
    int64_t others = aloneSum;
    int64_t mine = 0;
    for (const MachineBoundLayout::Job& job : machine) {
      const auto o = static_cast<std::size_t>(job.operation);
      jobs.emplace_back(startMin[o], job.duration);
      ends.push_back(endMin[o]);
      dues.push_back(layout.due[static_cast<std::size_t>(job.part)] - job.tail);
      others -= alone[static_cast<std::size_t>(job.part)];
      mine += alone[static_cast<std::size_t>(job.part)];
    }
    srpt_completions(jobs, completions);
    std::sort(ends.begin(), ends.end());
    std::sort(dues.begin(), dues.end());
    int64_t paired = 0;
    for (std::size_t k = 0; k < completions.size(); ++k) {
      paired += penalty(std::max(completions[k], ends[k]) - dues[k], layout.linear);
    }
    best = std::max(best, others + std::max(mine, paired));
  }
  return best;
}

namespace {

class MachineBound : public Propagator {
 public:
  MachineBound(Home home, ViewArray<Int::IntView> starts, ViewArray<Int::IntView> ends,
               ViewArray<Int::IntView> lastEnds, Int::IntView cost,
               const MachineBoundLayout* layout)
      : Propagator(home),
        starts_(starts),
        ends_(ends),
        lastEnds_(lastEnds),
        cost_(cost),
        layout_(layout) {
    starts_.subscribe(home, *this, Int::PC_INT_BND);
    ends_.subscribe(home, *this, Int::PC_INT_BND);
    lastEnds_.subscribe(home, *this, Int::PC_INT_BND);
  }

  MachineBound(Space& home, MachineBound& other) : Propagator(home, other), layout_(other.layout_) {
    starts_.update(home, other.starts_);
    ends_.update(home, other.ends_);
    lastEnds_.update(home, other.lastEnds_);
    cost_.update(home, other.cost_);
  }

  Propagator* copy(Space& home) override { return new (home) MachineBound(home, *this); }

  PropCost cost(const Space&, const Gecode::ModEventDelta&) const override {
    return PropCost::quadratic(PropCost::LO, starts_.size());
  }

  void reschedule(Space& home) override {
    starts_.reschedule(home, *this, Int::PC_INT_BND);
    ends_.reschedule(home, *this, Int::PC_INT_BND);
    lastEnds_.reschedule(home, *this, Int::PC_INT_BND);
  }

  size_t dispose(Space& home) override {
    starts_.cancel(home, *this, Int::PC_INT_BND);
    ends_.cancel(home, *this, Int::PC_INT_BND);
    lastEnds_.cancel(home, *this, Int::PC_INT_BND);
    (void)Propagator::dispose(home);
    return sizeof(*this);
  }

  ExecStatus propagate(Space& home, const Gecode::ModEventDelta&) override {
    std::vector<int> startMin(static_cast<std::size_t>(starts_.size()));
    std::vector<int> endMin(static_cast<std::size_t>(ends_.size()));
    std::vector<int> lastMin(static_cast<std::size_t>(lastEnds_.size()));
    for (int i = 0; i < starts_.size(); ++i)
      startMin[static_cast<std::size_t>(i)] = starts_[i].min();
    for (int i = 0; i < ends_.size(); ++i) endMin[static_cast<std::size_t>(i)] = ends_[i].min();
    for (int i = 0; i < lastEnds_.size(); ++i)
      lastMin[static_cast<std::size_t>(i)] = lastEnds_[i].min();
    const int64_t bound = machine_bound_value(*layout_, startMin, endMin, lastMin);
    if (bound > Int::Limits::max) return ES_FAILED;
    GECODE_ME_CHECK(cost_.gq(home, static_cast<int>(bound)));
    return ES_FIX;
  }

  static ExecStatus post(Home home, ViewArray<Int::IntView> starts, ViewArray<Int::IntView> ends,
                         ViewArray<Int::IntView> lastEnds, Int::IntView cost,
                         const MachineBoundLayout* layout) {
    (void)new (home) MachineBound(home, starts, ends, lastEnds, cost, layout);
    return ES_OK;
  }

 private:
  ViewArray<Int::IntView> starts_;
  ViewArray<Int::IntView> ends_;
  ViewArray<Int::IntView> lastEnds_;
  Int::IntView cost_;
  const MachineBoundLayout* layout_;  // owned by the model, outlives every copy
};

}  // namespace

void machine_bound(Space& home, const IntVarArgs& starts, const IntVarArgs& ends,
                   const IntVarArgs& lastEnds, IntVar cost, const MachineBoundLayout* layout) {
  if (home.failed()) return;
  ViewArray<Int::IntView> s(home, starts);
  ViewArray<Int::IntView> e(home, ends);
  ViewArray<Int::IntView> l(home, lastEnds);
  GECODE_ES_FAIL(MachineBound::post(home, s, e, l, Int::IntView(cost), layout));
}

}  // namespace solver
