#include "permstudy/fast_study.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "permstudy/report_text.h"

namespace permstudy {

namespace {

// Rows are copied as fixed-size blocks of this many bytes; the longest row
// (a 128-bit square and every field overflowing) is 85 bytes.
constexpr std::size_t kRowStride = 96;

// Every row a task can have: row (t, placed) is task t after the set `placed`
// of other tasks, with its completion, tardiness and square.
class RowTable {
 public:
  explicit RowTable(const TaskFile& tasks) : n_(tasks.taskCount) {
    const unsigned sets = 1u << n_;
    std::vector<std::int64_t> work(sets, 0);  // sum of processing times per set
    for (unsigned set = 1; set < sets; ++set) {
      const int lowest = __builtin_ctz(set);
      work[set] = work[set & (set - 1)] + tasks.givenTasks[lowest].procTime;
    }
    const std::size_t rows = static_cast<std::size_t>(n_) << (n_ - 1);
    text_.assign(rows * kRowStride, ' ');
    length_.assign(rows, 0);
    tardiness_.assign(rows, 0.0);
    square_.assign(rows, 0.0);
    for (int t = 0; t < n_; ++t) {
      const TTask& task = tasks.givenTasks[t];
      char fixed_part[3 * kMaxNumberBytes + 8];
      char* end = put_text(fixed_part, "  ");
      *end++ = task.taskName;
      end = put_int(end, task.procTime, kNumberWidth);
      end = put_int(end, task.dueTime, kNumberWidth);
      end = put_fixed3(end, task.critRatio, kNumberWidth);
      const auto fixed_length = static_cast<std::size_t>(end - fixed_part);
      for (unsigned set = 0; set < sets; ++set) {
        if (set & (1u << t)) continue;
        const std::size_t r = index(t, set);
        const std::int64_t completion = work[set] + task.procTime;
        const std::int64_t tardiness = completion > task.dueTime ? completion - task.dueTime : 0;
        const uint128 square = static_cast<uint128>(tardiness) * static_cast<uint128>(tardiness);
        char* row = &text_[r * kRowStride];
        char* p = put_text(row, {fixed_part, fixed_length});
        p = put_int(p, completion, kNumberWidth);
        p = put_int(p, tardiness, kNumberWidth);
        p = put_uint128(p, square, kNumberWidth);
        p = put_text(p, kCrLf);
        length_[r] = static_cast<std::uint8_t>(p - row);
        tardiness_[r] = static_cast<double>(tardiness);
        square_[r] = static_cast<double>(square);
      }
    }
  }

  // Row of task t placed after the set `placed` (t not in it): t's number
  // followed by the set with t's bit squeezed out.
  std::size_t index(int t, unsigned placed) const {
    const unsigned below = placed & ((1u << t) - 1);
    const unsigned above = (placed >> (t + 1)) << t;
    return (static_cast<std::size_t>(t) << (n_ - 1)) | above | below;
  }

  const char* text(std::size_t r) const { return &text_[r * kRowStride]; }
  std::size_t length(std::size_t r) const { return length_[r]; }
  double tardiness(std::size_t r) const { return tardiness_[r]; }
  double square(std::size_t r) const { return square_[r]; }

 private:
  int n_;
  std::vector<char> text_;
  std::vector<std::uint8_t> length_;
  std::vector<double> tardiness_;
  std::vector<double> square_;
};

// put_fixed3(width 8) for values that come back again and again: a
// direct-mapped cache keyed by the value's bits.
class MeanTextCache {
 public:
  char* put(char* p, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& entry = entries_[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kIndexBits)];
    if (!entry.used || entry.bits != bits) {
      char text[kMaxNumberBytes];
      const auto length = static_cast<std::size_t>(put_fixed3(text, value, kMeanWidth) - text);
      if (length > sizeof entry.text) return put_text(p, {text, length});
      entry.used = true;
      entry.bits = bits;
      entry.length = static_cast<std::uint8_t>(length);
      std::memcpy(entry.text, text, length);
    }
    std::memcpy(p, entry.text, sizeof entry.text);
    return p + entry.length;
  }

 private:
  static constexpr int kIndexBits = 12;
  struct Entry {
    std::uint64_t bits = 0;
    bool used = false;
    std::uint8_t length = 0;
    char text[22] = {};
  };
  std::vector<Entry> entries_ = std::vector<Entry>(std::size_t{1} << kIndexBits);
};

// orderNo as decimal text, counted up in place.
class DecimalCounter {
 public:
  explicit DecimalCounter(std::int32_t start) {
    length_ =
        static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, start).ptr - text_);
  }
  char* put(char* p) const {
    std::memcpy(p, text_, sizeof text_);
    return p + length_;
  }
  void increment() {
    std::size_t i = length_;
    while (i > 0 && text_[i - 1] == '9') text_[--i] = '0';
    if (i > 0) {
      ++text_[i - 1];
    } else {
      std::memmove(text_ + 1, text_, length_++);
      text_[0] = '1';
    }
  }

 private:
  char text_[16] = {};
  std::size_t length_ = 0;
};

class FastStudy {
 public:
  FastStudy(const TaskFile& tasks, ReportWriter& out)
      : tasks_(tasks), n_(tasks.taskCount), out_(out), rows_(tasks) {}

  StudySummary run() {
    // The given order: the file order, outside the minima.
    unsigned placed = 0;
    for (int d = 0; d < n_; ++d) {
      place(d, d, placed);
      placed |= 1u << d;
    }
    out_.commit(put_block(out_.reserve(kMaxBlockBytes), kGivenOrderTitle, DecimalCounter(n_),
                          sum_[n_] / n_, std::sqrt(square_sum_[n_] / n_)));

    permute(0, 0);

    char* p = out_.reserve(kMaxBlockBytes);
    p = put_text(p, kMinMeanLabel);
    p = put_fixed3(p, summary_.minMeanTardiness, kMeanWidth);
    p = put_text(p, kForLabel);
    p = std::to_chars(p, p + 12, summary_.bestMeanOrderNo).ptr;
    p = put_text(p, kPermutationsLabel);
    p = put_text(p, kCrLf);
    p = put_text(p, kMinRmsLabel);
    p = put_fixed3(p, summary_.minRmsTardiness, kMeanWidth);
    p = put_text(p, kForLabel);
    p = std::to_chars(p, p + 12, summary_.bestRmsOrderNo).ptr;
    p = put_text(p, kPermutationsLabel);
    p = put_text(p, kCrLf);
    out_.commit(p);
    return summary_;
  }

 private:
  // Task t goes to position `depth`, after the tasks in `placed`.
  void place(int depth, int t, unsigned placed) {
    const std::size_t r = rows_.index(t, placed);
    names_[depth] = tasks_.givenTasks[t].taskName;
    row_at_[depth] = r;
    sum_[depth + 1] = sum_[depth] + rows_.tardiness(r);
    square_sum_[depth + 1] = square_sum_[depth] + rows_.square(r);
  }

  // The orders come out lexicographically by file position, as the recursion
  // over lists without the placed task gives them.
  void permute(int depth, unsigned placed) {
    for (int t = 0; t < n_; ++t) {
      const unsigned bit = 1u << t;
      if (placed & bit) continue;
      place(depth, t, placed);
      if (depth + 1 < n_) {
        permute(depth + 1, placed | bit);
      } else {
        report_permutation();
      }
    }
  }

  void report_permutation() {
    const double mean = sum_[n_] / n_;
    const double rms = std::sqrt(square_sum_[n_] / n_);
    out_.commit(put_block(out_.reserve(kMaxBlockBytes), kPermutationTitle, order_text_, mean, rms));
    if (mean < summary_.minMeanTardiness) {
      summary_.minMeanTardiness = mean;
      summary_.bestMeanOrderNo = orderNo_;
    }
    if (rms < summary_.minRmsTardiness) {
      summary_.minRmsTardiness = rms;
      summary_.bestRmsOrderNo = orderNo_;
    }
    ++orderNo_;
    order_text_.increment();
  }

  // The block of the order in names_ and row_at_, with its mean and rms.
  char* put_block(char* p, std::string_view title, const DecimalCounter& number, double mean,
                  double rms) {
    p = put_text(p, title);
    *p++ = '[';
    p = number.put(p);
    *p++ = ']';
    *p++ = ':';
    std::memcpy(p, names_.data(), names_.size());
    p += n_;
    p = put_text(p, kCrLf);
    p = put_text(p, kColumnHeader);
    for (int d = 0; d < n_; ++d) {
      std::memcpy(p, rows_.text(row_at_[d]), kRowStride);
      p += rows_.length(row_at_[d]);
    }
    p = put_text(p, kMeanLabel);
    p = mean_text_.put(p, mean);
    p = put_text(p, kRmsLabel);
    p = rms_text_.put(p, rms);
    return put_text(p, kCrLf);
  }

  const TaskFile& tasks_;
  const int n_;
  ReportWriter& out_;
  const RowTable rows_;
  MeanTextCache mean_text_;
  MeanTextCache rms_text_;

  // The order being built, by position.
  std::array<char, 16> names_{};
  std::array<std::size_t, kMaxTasks> row_at_{};
  std::array<double, kMaxTasks + 1> sum_{};         // S after each position
  std::array<double, kMaxTasks + 1> square_sum_{};  // Q after each position

  std::int32_t orderNo_ = 1;
  DecimalCounter order_text_{1};
  StudySummary summary_;
};

}  // namespace

StudySummary write_study_report(const TaskFile& tasks, ReportWriter& out) {
  if (tasks.taskCount < 1 || tasks.taskCount > kMaxTasks) {
    throw std::invalid_argument("write_study_report: task count out of range");
  }
  return FastStudy(tasks, out).run();
}

}  // namespace permstudy
