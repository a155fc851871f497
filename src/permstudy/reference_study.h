#pragma once
// The study written the obvious way: one recursion over task lists copied
// whole, every row formatted with printf as it is written. It is the
// yardstick for write_study_report (fast_study.h), which must produce the
// same bytes; the program itself uses the fast one.

#include "permstudy/report_sink.h"
#include "permstudy/task.h"

namespace permstudy {

// Writes the whole report of `tasks`: the given order's block, one block per
// permutation, the two summary lines. Returns the minima of the summary.
StudySummary write_reference_report(const TaskFile& tasks, ReportWriter& out);

}  // namespace permstudy
