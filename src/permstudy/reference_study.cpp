/*
 * Produces the report the plain way: run writes the given order's block, lets permute generate
 * every order recursively into currentOrder_, then appends the two summary lines. report_order
 * writes one block, numbering it from the counter it is passed and writing completion, tardiness
 * and square into the order it formats; only permutation blocks update summary_. Every number
 * becomes a std::string before it is appended.
 */
#include "permstudy/reference_study.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "permstudy/report_text.h"

namespace permstudy {

namespace {

// Pads on the left only; a text as wide as the field or wider comes back whole and pushes the rest
// of the row right.
std::string right_aligned(std::string text, int width) {
  if (text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string whole(std::int64_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(value));
  return text;
}

std::string whole_u128(uint128 value, int width) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return right_aligned(digits, width);
}

std::string fixed3(double value, int width) {
  char text[400];
  std::snprintf(text, sizeof text, "%*.3f", width, value);
  return text;
}

class ReferenceStudy {
 public:
  ReferenceStudy(const TaskFile& tasks, ReportWriter& out) : tasks_(tasks), out_(out) {}

  StudySummary run() {
    // The given block formats a copy, so its computed fields never reach tasks_.givenTasks, from
    // which permute starts. Its heading number is the task count, and the increment changes only
    // given_number, not orderNo_.
    TaskList given = tasks_.givenTasks;
    std::int32_t given_number = tasks_.taskCount;
    report_order(kGivenOrderTitle, given, given_number, tasks_.taskCount, false);
    permute(0, tasks_.taskCount, tasks_.givenTasks);
    out_.append(std::string(kMinMeanLabel) + fixed3(summary_.minMeanTardiness, kMeanWidth) +
                std::string(kForLabel) + std::to_string(summary_.bestMeanOrderNo) +
                std::string(kPermutationsLabel) + std::string(kCrLf));
    out_.append(std::string(kMinRmsLabel) + fixed3(summary_.minRmsTardiness, kMeanWidth) +
                std::string(kForLabel) + std::to_string(summary_.bestRmsOrderNo) +
                std::string(kPermutationsLabel) + std::string(kCrLf));
    return summary_;
  }

 private:
  // Places each of the m tasks of `list` at `position` in turn and recurses
  // on the others; a full order is reported as the next permutation block.
  void permute(int position, int m, const TaskList& list) {
    // m == 0 means every position is filled: currentOrder_ is a full order, reported under
    // orderNo_, which then advances.
    if (m == 0) {
      report_order(kPermutationTitle, currentOrder_, orderNo_, tasks_.taskCount, true);
      return;
    }
    // Each rest keeps the list's order, so tasks A, B, C give blocks ABC, ACB, BAC, BCA, CAB, CBA,
    // numbered from 1.
    for (int i = 0; i < m; ++i) {
      currentOrder_[position] = list[i];
      TaskList rest;
      copy_all_but(list, m, i, rest);
      permute(position + 1, m - 1, rest);
    }
  }

  // rest := the m - 1 tasks of list other than list[i], in their order.
  static void copy_all_but(const TaskList& list, int m, int i, TaskList& rest) {
    int k = 0;
    for (int j = 0; j < m; ++j) {
      if (j != i) rest[k++] = list[j];
    }
  }

  void report_order(std::string_view title, TaskList& order, std::int32_t& number, int count,
                    bool permutation_block) {
    // Taken before the increment below, so the summary records the number shown in this block's
    // heading.
    const std::int32_t block_number = number;
    std::string heading(title);
    heading += '[';
    heading += std::to_string(number);
    heading += "]:";
    for (int k = 0; k < count; ++k) heading += order[k].taskName;
    out_.append(heading + std::string(kCrLf));
    ++number;
    out_.append(kColumnHeader);

    // Completion sums in 64 bits, the square in 128 bits, s and q in doubles in row order.
    // Example: times 3 and 4 due at 2 and 5 give completions 3 and 7, tardiness 1 and 2, s = 3, q
    // = 5, mean 1.500, rms 1.581.
    std::int64_t c = 0;
    double s = 0.0;
    double q = 0.0;
    for (int k = 0; k < count; ++k) {
      TTask& t = order[k];
      c += t.procTime;
      t.completion = c;
      t.tardiness = c > t.dueTime ? c - t.dueTime : 0;
      t.sqTardiness = static_cast<uint128>(t.tardiness) * static_cast<uint128>(t.tardiness);
      s += static_cast<double>(t.tardiness);
      q += static_cast<double>(t.sqTardiness);
      out_.append(std::string("  ") + t.taskName + whole(t.procTime, kNumberWidth) +
                  whole(t.dueTime, kNumberWidth) + fixed3(t.critRatio, kNumberWidth) +
                  whole(t.completion, kNumberWidth) + whole(t.tardiness, kNumberWidth) +
                  whole_u128(t.sqTardiness, kNumberWidth) + std::string(kCrLf));
    }
    const double mean = s / count;
    const double rms = std::sqrt(q / count);
    // Only permutation blocks compete; the strict < keeps the earlier block when a later one ties
    // it.
    if (permutation_block) {
      if (mean < summary_.minMeanTardiness) {
        summary_.minMeanTardiness = mean;
        summary_.bestMeanOrderNo = block_number;
      }
      if (rms < summary_.minRmsTardiness) {
        summary_.minRmsTardiness = rms;
        summary_.bestRmsOrderNo = block_number;
      }
    }
    out_.append(std::string(kMeanLabel) + fixed3(mean, kMeanWidth) + std::string(kRmsLabel) +
                fixed3(rms, kMeanWidth) + std::string(kCrLf));
  }

  const TaskFile& tasks_;
  ReportWriter& out_;
  TaskList currentOrder_{};
  std::int32_t orderNo_ = 1;
  StudySummary summary_;
};

}  // namespace

StudySummary write_reference_report(const TaskFile& tasks, ReportWriter& out) {
  // Checked before anything is written, since the rows index TaskList entries up to the count.
  if (tasks.taskCount < 1 || tasks.taskCount > kMaxTasks) {
    throw std::invalid_argument("write_reference_report: task count out of range");
  }
  return ReferenceStudy(tasks, out).run();
}

}  // namespace permstudy
