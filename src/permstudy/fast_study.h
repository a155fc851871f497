#pragma once
// The study as the program runs it: every permutation of the tasks, one report
// block each, written at close to the speed of the sink.
//
// Idea: a task's row depends only on the task and on the set of tasks placed
// before it (their processing times add up to its start). With n tasks there
// are n * 2^(n-1) such rows, at most 5120, so all of them are formatted once
// up front; a block is then its heading, copies of cached rows and a totals
// line whose two numbers come from a small cache keyed by their bits. The sums
// S and Q are carried down the recursion and added in row order, so every
// value is bit for bit that of the straightforward evaluation.
//
// Cost: O(n * 2^n) formatting plus about one block's worth of copying per
// permutation (n! blocks). Output is byte-identical to
// write_reference_report (reference_study.h).

#include "permstudy/report_sink.h"
#include "permstudy/task.h"

namespace permstudy {

// Writes the whole report of `tasks` (1..kMaxTasks tasks): the given order's
// block, one block per permutation in the order of the recursion, the two
// summary lines. Returns the minima of the summary. Throws StudyError from the
// sink. `out` needs chunks of at least kMaxBlockBytes.
StudySummary write_study_report(const TaskFile& tasks, ReportWriter& out);

// The longest block any task list can give, with room for the block's
// fixed-size copies.
inline constexpr std::size_t kMaxBlockBytes = 2048;

}  // namespace permstudy
