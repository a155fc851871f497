#pragma once
// The tasks of the single-machine study as read from lunor.txt, and the best
// values a study finds.

#include <array>
#include <cstdint>

namespace permstudy {

// Squares of tardiness need more than 64 bits (see TTask).
using uint128 = unsigned __int128;

// Every task list of the study has room for exactly this many tasks.
inline constexpr int kMaxTasks = 10;

// One task. The last three fields describe the task in the order evaluated
// last. They are wider than the task's own fields on purpose: ten tasks of up
// to 2^31-1 time units finish far beyond 32 bits, and the square of such a
// tardiness does not fit 64 bits, so both are kept exact here.
struct TTask {
  char taskName = ' ';
  std::int32_t procTime = 0;
  std::int32_t dueTime = 0;
  double critRatio = 0.0;  // dueTime / procTime, set when the task is read
  std::int64_t completion = 0;
  std::int64_t tardiness = 0;
  uint128 sqTardiness = 0;
};

using TaskList = std::array<TTask, kMaxTasks>;

// The content of a task file: taskCount tasks (1..kMaxTasks) in file order.
struct TaskFile {
  int taskCount = 0;
  TaskList givenTasks{};
};

// The lowest mean and root-mean-square tardiness over all permutation blocks
// and the numbers of the blocks that first reached them.
struct StudySummary {
  double minMeanTardiness = 30000.0;
  std::int32_t bestMeanOrderNo = 0;
  double minRmsTardiness = 30000.0;
  std::int32_t bestRmsOrderNo = 0;
};

}  // namespace permstudy
