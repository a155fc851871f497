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

// The same on a resource of varying capacity: releases and completions go
// through the cumulative capacity, so that one unit there is one unit of work.
void srpt_completions(std::vector<std::pair<int, int>>& jobs, const std::vector<int>& capacity,
                      std::vector<int>& out) {
  if (capacity.empty()) {
    srpt_completions(jobs, out);
    return;
  }
  const int last = static_cast<int>(capacity.size()) - 1;
  for (auto& job : jobs)
    job.first = capacity[static_cast<std::size_t>(std::clamp(job.first, 0, last))];
  srpt_completions(jobs, out);
  for (int& done : out) {
    // The first time by which that much work can be done; past the horizon
    // it cannot be, and the time only has to be late enough to say so.
    const auto at = std::lower_bound(capacity.begin(), capacity.end(), done);
    done = at == capacity.end() ? last + 1 + (done - capacity.back())
                                : static_cast<int>(at - capacity.begin());
  }
}

// The least total cost of giving each row its own column (Hungarian method
// with potentials; n is at most the number of parts).
int64_t least_assignment(const std::vector<int64_t>& cost, std::size_t n) {
  constexpr int64_t kInfinity = INT64_MAX / 4;
  std::vector<int64_t> u(n + 1, 0), v(n + 1, 0), way(n + 1, 0);
  std::vector<std::size_t> rowOf(n + 1, 0);  // column -> row, 1-based; 0: free
  for (std::size_t row = 1; row <= n; ++row) {
    rowOf[0] = row;
    std::size_t column = 0;
    std::vector<int64_t> least(n + 1, kInfinity);
    std::vector<bool> used(n + 1, false);
    do {
      used[column] = true;
      const std::size_t r = rowOf[column];
      int64_t delta = kInfinity;
      std::size_t next = 0;
      for (std::size_t c = 1; c <= n; ++c) {
        if (used[c]) continue;
        const int64_t reduced = cost[(r - 1) * n + (c - 1)] - u[r] - v[c];
        if (reduced < least[c]) {
          least[c] = reduced;
          way[c] = static_cast<int64_t>(column);
        }
        if (least[c] < delta) {
          delta = least[c];
          next = c;
        }
      }
      for (std::size_t c = 0; c <= n; ++c) {
        if (used[c]) {
          u[rowOf[c]] += delta;
          v[c] -= delta;
        } else {
          least[c] -= delta;
        }
      }
      column = next;
    } while (rowOf[column] != 0);
    do {
      const auto previous = static_cast<std::size_t>(way[column]);
      rowOf[column] = rowOf[previous];
      column = previous;
    } while (column != 0);
  }
  int64_t total = 0;
  for (std::size_t c = 1; c <= n; ++c) total += cost[(rowOf[c] - 1) * n + (c - 1)];
  return total;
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
  std::vector<int64_t> cost;
  static const std::vector<int> kAlwaysOpen;
  for (std::size_t r = 0; r < layout.machines.size(); ++r) {
    const auto& machine = layout.machines[r];
    if (machine.empty()) continue;
    jobs.clear();
    int64_t others = aloneSum;
    for (const MachineBoundLayout::Job& job : machine) {
      jobs.emplace_back(startMin[static_cast<std::size_t>(job.operation)], job.duration);
      others -= alone[static_cast<std::size_t>(job.part)];
    }
    srpt_completions(jobs, r < layout.capacity.size() ? layout.capacity[r] : kAlwaysOpen,
                     completions);
    // The job done k-th ends no earlier than the k-th completion, nor than
    // its own earliest end; its part then needs its tail, and ends no
    // earlier than its own earliest last end either.
    const std::size_t n = machine.size();
    cost.assign(n * n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      const MachineBoundLayout::Job& job = machine[j];
      const auto part = static_cast<std::size_t>(job.part);
      for (std::size_t k = 0; k < n; ++k) {
        const int end = std::max(completions[k], endMin[static_cast<std::size_t>(job.operation)]);
        const auto op = static_cast<std::size_t>(job.operation);
        const bool walked = op < layout.finish.size() && end >= 0 &&
                            end < static_cast<int>(layout.finish[op].size());
        const int rest = walked ? layout.finish[op][static_cast<std::size_t>(end)] : end + job.tail;
        const int partEnd = std::max(rest, lastEndMin[part]);
        cost[j * n + k] = penalty(partEnd - layout.due[part], layout.linear);
      }
    }
    best = std::max(best, others + least_assignment(cost, n));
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
