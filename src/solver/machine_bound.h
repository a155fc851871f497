#pragma once
// A lower bound on the cost from one machine at a time, stronger than each
// part alone: the operations a machine must run, released no earlier than
// their parts allow, cannot all end early. Preemptive shortest-remaining-time
// first on that machine gives, for every k, the earliest time by which k of
// them can be done, so the one done k-th ends no earlier than that, nor than
// its own earliest end; its part then still needs the work after it. The
// cheapest assignment of the operations to these ranks bounds the lateness of
// their parts together. The best machine, with the other parts alone, bounds
// the cost.
//
// A group of several machines, and a machine with breaks, is one resource
// whose capacity varies over time: at each time unit as many units of work as
// it has machines open then. Every schedule does no more work per unit than
// that, and one operation's work may be split across its machines here, so the
// resource runs as a single machine of varying speed: preemptive SRPT on the
// cumulative capacity bounds every k-th completion, which alone (its own
// earliest end apart) says nothing new for a group. A part counts on a
// resource with its last operation there. Leaving work out only weakens the
// bound, so it stays a bound for every schedule.

#include <cstdint>
#include <gecode/int.hh>
#include <vector>

namespace solver {

struct MachineBoundLayout {
  struct Job {
    int operation = 0;  // index into the starts and ends posted
    int part = 0;       // index into the parts' last ends
    int duration = 0;
    int tail = 0;  // work of the part after this operation
  };
  std::vector<std::vector<Job>> machines;
  // Per resource (like `machines`): units of work it can do before each time
  // 0..1000; empty: one machine open all the time.
  std::vector<std::vector<int>> capacity;
  // Per operation (as Job::operation), per end time 0..999 of it: the
  // earliest its part can end, the rest of its chain through the calendars;
  // missing or empty: end + tail.
  std::vector<std::vector<int>> finish;
  std::vector<int> due;  // per part, like the last ends
  bool linear = true;
};

// cost >= the bound, re-evaluated whenever a start or end bound moves.
// `layout` must outlive every space the propagator is copied into.
void machine_bound(Gecode::Space& home, const Gecode::IntVarArgs& starts,
                   const Gecode::IntVarArgs& ends, const Gecode::IntVarArgs& lastEnds,
                   Gecode::IntVar cost, const MachineBoundLayout* layout);

// The bound itself, for given earliest starts and ends (used by the
// propagator; exposed for the tests).
int64_t machine_bound_value(const MachineBoundLayout& layout, const std::vector<int>& startMin,
                            const std::vector<int>& endMin, const std::vector<int>& lastEndMin);

}  // namespace solver
