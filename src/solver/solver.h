#pragma once
// The exact solver: the shop as a constraint model (Gecode), searched by
// Gecode's branch and bound for the schedule of least quality under the run's
// own scoring. Anytime: it returns the best schedule found when the time
// limit passes, the work budget is spent or the cancel flag is raised, with a
// lower bound beside it.
//
// Time semantics (see calendar.h): an operation starts at a time from which
// the engine's placement would begin it right there, and ends where the
// engine's walk over the machine's intervals ends it; it holds the machine
// from its start to its end. Time 000 is a start like any other: a run starts
// operations there too on machines free from 000 (the sample shop), and
// forbidding it would make the bound wrong for those runs. Its record then
// reads start "000" with a later end, as a run leaves it. Every time stays
// within 000..999.
//
// Runs in the calling thread and keeps no state between calls.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shop/records.h"
#include "shop/rules.h"

namespace solver {

enum class Status {
  kOptimal,     // the search completed: no schedule scores better
  kBestFound,   // a schedule was found, the limit came before the proof
  kNoSchedule,  // proven: no schedule places all work within 000..999
  kNothingYet,  // the limit came before any complete schedule was found
  kCancelled,   // the cancel flag was raised (a schedule may have been found)
  kNotModelled  // the tables break a rule the model relies on; see `cause`
};

struct Progress {
  double seconds = 0;  // 0 under a work budget, which never reads the clock
  uint64_t nodes = 0;
  uint64_t failures = 0;
  int32_t best = -1;  // quality of the best schedule so far, -1 when none yet
  int32_t bound = 0;
};

// A fixed amount of work in place of the time limit: the search stops after
// `failures` failures in all and the warm start makes `warmStartRuns` random
// runs. Nothing then reads the clock, so the same budget gives the same
// result on any machine, however fast or busy (tests, fuzzing).
struct Budget {
  uint64_t failures = 0;  // 0: no budget, the time limit rules
  int warmStartRuns = 0;
};

struct Options {
  bool linear = true;            // "Kritérium" index 0; else quadratic
  double timeLimitSeconds = 10;  // without a budget
  Budget budget;
  const std::atomic<bool>* cancel = nullptr;
  // Called from the solving thread on every better schedule and otherwise
  // about every progressInterval seconds, or under a budget every
  // progressIntervalNodes nodes.
  std::function<void(const Progress&)> progress;
  double progressIntervalSeconds = 0.2;
  uint64_t progressIntervalNodes = 1000;
};

// Where and when one operation runs.
struct OperationTime {
  int machine = 0;  // machine slot
  int start = 0;
  int end = 0;
};

struct Result {
  Status status = Status::kNothingYet;
  int32_t quality = -1;  // of `schedule`; -1 when there is none
  int32_t bound = 0;     // no complete schedule scores below it
  // The best schedule written into a copy of the tables as a complete run
  // leaves them: start, end and workplace of every operation, every part's
  // nextOp past its last operation, every used machine free from its last end.
  bool hasSchedule = false;
  shop::ShopData schedule{};
  // The rule the tables break: why they were not modelled (kNotModelled),
  // why no complete schedule exists (kNoSchedule, when a rule tells).
  std::optional<shop::rules::Violation> cause;
  double seconds = 0;  // 0 under a budget
  uint64_t nodes = 0;
  uint64_t failures = 0;
  int solutions = 0;
};

Result solve(const shop::ShopData& shop, const Options& options);

}  // namespace solver
