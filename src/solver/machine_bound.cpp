#include "solver/machine_bound.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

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
void srpt_completions(std::vector<std::pair<int, int>>& jobs, std::vector<int>& remaining,
                      std::vector<int>& out) {
  // jobs: (release, duration); remaining: scratch for the released,
  // unfinished jobs' work
  std::sort(jobs.begin(), jobs.end());
  out.clear();
  remaining.clear();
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
                      std::vector<int>& remaining, std::vector<int>& out) {
  if (capacity.empty()) {
    srpt_completions(jobs, remaining, out);
    return;
  }
  const int last = static_cast<int>(capacity.size()) - 1;
  for (auto& job : jobs)
    job.first = capacity[static_cast<std::size_t>(std::clamp(job.first, 0, last))];
  srpt_completions(jobs, remaining, out);
  for (int& done : out) {
    // The first time by which that much work can be done; past the horizon
    // it cannot be, and the time only has to be late enough to say so.
    const auto at = std::lower_bound(capacity.begin(), capacity.end(), done);
    done = at == capacity.end() ? last + 1 + (done - capacity.back())
                                : static_cast<int>(at - capacity.begin());
  }
}

// Working arrays of one evaluation, kept between calls: the propagator runs
// after every bound change of the search, and a fresh heap block per array
// and per row would cost more than the arithmetic.
struct Scratch {
  std::vector<int64_t> alone;
  std::vector<std::pair<int, int>> jobs;
  std::vector<int> remaining;
  std::vector<int> completions;
  std::vector<int64_t> cost;
  // least_assignment's
  std::vector<int64_t> u, v, way, least;
  std::vector<std::size_t> rowOf;
  std::vector<uint8_t> used;
};

// The least total cost of giving each row its own column (Hungarian method
// with potentials; n is at most the number of parts).
int64_t least_assignment(const std::vector<int64_t>& costs, std::size_t n, Scratch& scratch) {
  constexpr int64_t kInfinity = INT64_MAX / 4;
  scratch.u.assign(n + 1, 0);
  scratch.v.assign(n + 1, 0);
  scratch.way.assign(n + 1, 0);
  scratch.rowOf.assign(n + 1, 0);
  scratch.least.resize(n + 1);
  scratch.used.resize(n + 1);
  // Plain pointers in the O(n^3) loops: no call per element access in the
  // sanitizer build.
  const int64_t* cost = costs.data();
  int64_t* u = scratch.u.data();
  int64_t* v = scratch.v.data();
  int64_t* way = scratch.way.data();
  int64_t* least = scratch.least.data();
  std::size_t* rowOf = scratch.rowOf.data();  // column -> row, 1-based; 0: free
  uint8_t* used = scratch.used.data();
  for (std::size_t row = 1; row <= n; ++row) {
    rowOf[0] = row;
    std::size_t column = 0;
    std::fill_n(least, n + 1, kInfinity);
    std::fill_n(used, n + 1, uint8_t{0});
    do {
      used[column] = 1;
      const std::size_t r = rowOf[column];
      const int64_t* costRow = cost + (r - 1) * n;
      int64_t delta = kInfinity;
      std::size_t next = 0;
      for (std::size_t c = 1; c <= n; ++c) {
        if (used[c] != 0) continue;
        const int64_t reduced = costRow[c - 1] - u[r] - v[c];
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
        if (used[c] != 0) {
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
  // One set per thread: solves may run side by side.
  thread_local Scratch scratch;
  std::vector<int64_t>& alone = scratch.alone;
  alone.assign(layout.due.size(), 0);
  int64_t aloneSum = 0;
  for (std::size_t p = 0; p < layout.due.size(); ++p) {
    alone[p] = penalty(lastEndMin[p] - layout.due[p], layout.linear);
    aloneSum += alone[p];
  }
  int64_t best = aloneSum;
  std::vector<std::pair<int, int>>& jobs = scratch.jobs;
  std::vector<int>& completions = scratch.completions;
  std::vector<int64_t>& cost = scratch.cost;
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
                     scratch.remaining, completions);
    // The job done k-th ends no earlier than the k-th completion, nor than
    // its own earliest end; its part then needs its tail, and ends no
    // earlier than its own earliest last end either.
    const std::size_t n = machine.size();
    cost.assign(n * n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      const MachineBoundLayout::Job& job = machine[j];
      const auto part = static_cast<std::size_t>(job.part);
      const auto op = static_cast<std::size_t>(job.operation);
      const int ownEnd = endMin[op];
      const int partLast = lastEndMin[part];
      const int due = layout.due[part];
      const int* finish = op < layout.finish.size() ? layout.finish[op].data() : nullptr;
      const int walkable =
          op < layout.finish.size() ? static_cast<int>(layout.finish[op].size()) : 0;
      int64_t* row = cost.data() + j * n;
      for (std::size_t k = 0; k < n; ++k) {
        const int end = std::max(completions[k], ownEnd);
        const bool walked = end >= 0 && end < walkable;
        const int rest = walked ? finish[end] : end + job.tail;
        row[k] = penalty(std::max(rest, partLast) - due, layout.linear);
      }
    }
    best = std::max(best, others + least_assignment(cost, n, scratch));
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
    // Kept between calls like the evaluation's own arrays.
    thread_local std::vector<int> startMin;
    thread_local std::vector<int> endMin;
    thread_local std::vector<int> lastMin;
    startMin.resize(static_cast<std::size_t>(starts_.size()));
    endMin.resize(static_cast<std::size_t>(ends_.size()));
    lastMin.resize(static_cast<std::size_t>(lastEnds_.size()));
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
